#ifndef REQUESTRETRY_H
#define REQUESTRETRY_H

#include <QJsonObject>
#include <QObject>
#include <QTimer>

#include <optional>

// Asks again for something the service did not answer (no reply, a network or TLS error, a body
// that is not what was asked for): a first pause of a few seconds that doubles after every further
// failure, up to about a minute, until an answer comes. An answer that holds nothing or refuses is
// an answer, and asking again would only get it again. Nothing is shown meanwhile; a success stops
// a pending retry and starts the next failure with the first pause again.
class RequestRetry : public QObject
{
    Q_OBJECT

public:
    static constexpr int firstPauseMs = 3000;
    static constexpr int longestPauseMs = 60000;

    explicit RequestRetry(QObject* parent = nullptr);

    // The object a reply text answers with. Any JSON object is an answer, also one that says there
    // is nothing (no records, an empty catalogue) or that refuses (a status other than 0): asking
    // again would get the same. No reply, a network or TLS error (an empty or cut body) and a body
    // that is no JSON object give none: those requests are asked again.
    static std::optional<QJsonObject> answerOf(const QString& text);

    // The pause the next failure waits before its retry. Tests may set a short first pause.
    int pause() const { return m_pause; }
    void setFirstPause(int ms);
    bool isScheduled() const { return m_timer.isActive(); }

    // A request got no answer: retryDue() follows after the current pause, and the pause
    // after that is longer. A retry already scheduled stays as it is.
    void failed();
    // The service answered: no retry is due any more.
    void succeeded();

public slots:
    // The timer's end: emits retryDue(). Tests call it in place of waiting for the pause.
    void retryNow();

signals:
    void retryDue();

private:
    QTimer m_timer;
    int m_firstPause = firstPauseMs;
    int m_pause = firstPauseMs;
};

#endif // REQUESTRETRY_H
