#include "pictures/picturequota.h"

#include <QSize>

PictureQuota::PictureQuota(qint64 budget) : m_budget(budget) {}

qint64 PictureQuota::bytesOf(const QSize& size)
{
    return size.isEmpty() ? 0 : qint64(size.width()) * size.height() * 4;
}

void PictureQuota::queueFetch(QObject* context, std::function<void()> start)
{
    m_queue.append({context, std::move(start)});
    startQueued();
}

void PictureQuota::fetchEnded()
{
    --m_fetches;
    startQueued();
}

void PictureQuota::cancelQueued()
{
    m_queue.clear();
}

void PictureQuota::startQueued()
{
    while (m_fetches < maxFetches && !m_queue.isEmpty()) {
        const QueuedFetch fetch = m_queue.takeFirst();
        if (!fetch.context)
            continue;
        ++m_fetches;
        fetch.start();
    }
}

bool PictureQuota::reserve(qint64 bytes)
{
    if (bytes > m_budget - m_reserved)
        return false;
    m_reserved += bytes;
    return true;
}

void PictureQuota::release(qint64 bytes)
{
    m_reserved -= bytes;
}
