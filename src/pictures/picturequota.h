#ifndef PICTUREQUOTA_H
#define PICTUREQUOTA_H

#include <QList>
#include <QPointer>
#include <QtGlobal>

#include <functional>

class QSize;

// What the advertisement strip's pictures may take together, however many the advertisement list
// names: at most maxFetches downloads at once, the others waiting their turn in the order they
// asked, and at most budgetBytes of pixels held by their decoded pictures and players. A picture
// that would pass the budget is not shown.
class PictureQuota
{
public:
    static constexpr int maxFetches = 4;
    static constexpr qint64 budgetBytes = 64 * 1024 * 1024;

    explicit PictureQuota(qint64 budget = budgetBytes);

    // The bytes a picture of size holds, at 32 bits a pixel.
    static qint64 bytesOf(const QSize& size);

    // Calls start once a download may begin: at once while fewer than maxFetches are under way,
    // otherwise when one of them ends. A start whose context is gone by then is skipped.
    void queueFetch(QObject* context, std::function<void()> start);
    // A download begun by a start has ended.
    void fetchEnded();
    // Forgets the downloads waiting their turn: the strip is going, and its labels with it.
    void cancelQueued();
    int fetchesUnderWay() const { return m_fetches; }

    // Takes bytes from the budget; false, taking nothing, when they are not left.
    bool reserve(qint64 bytes);
    void release(qint64 bytes);
    qint64 reservedBytes() const { return m_reserved; }

private:
    struct QueuedFetch
    {
        QPointer<QObject> context;
        std::function<void()> start;
    };

    void startQueued();

    qint64 m_budget;
    qint64 m_reserved = 0;
    int m_fetches = 0;
    QList<QueuedFetch> m_queue;
};

#endif // PICTUREQUOTA_H
