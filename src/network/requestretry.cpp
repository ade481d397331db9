/*
 * Reads reply texts as answers and runs the one-shot timer whose pause grows with each failure.
 * The owner reports failed() or succeeded() and sends its request again on retryDue().
 */
#include "network/requestretry.h"

#include "network/servicerequest.h"

#include <QJsonDocument>

#include <algorithm>

RequestRetry::RequestRetry(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &RequestRetry::retryNow);
}

std::optional<QJsonObject> RequestRetry::answerOf(const QString& text)
{
    // Valid JSON followed by a line break is refused here, before any parsing.
    if (!ServiceReply::endsWithBrace(text))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

void RequestRetry::setFirstPause(int ms)
{
    m_firstPause = ms;
    m_pause = ms;
}

void RequestRetry::failed()
{
    if (m_timer.isActive())
        return;
    m_timer.start(m_pause);
    // The doubled value serves the next failure: 3, 6, 12, 24 and 48 s, then 60 s, since 96 is
    // capped.
    m_pause = std::min(m_pause * 2, longestPauseMs);
}

void RequestRetry::succeeded()
{
    m_timer.stop();
    m_pause = m_firstPause;
}

void RequestRetry::retryNow()
{
    // A direct call may come while the timer runs; stopping it prevents a second retryDue().
    m_timer.stop();
    emit retryDue();
}
