#ifndef WAKEWATCH_H
#define WAKEWATCH_H

#include <QObject>
#include <QTimer>

// Notices that the machine slept or that its clock was set. While a machine sleeps the event loop's
// timers stand still and the system clock runs on; so a tick once a second that finds the clock
// more than about two seconds on from the tick before, or behind it, means that the client has lost
// time against the service.
class WakeWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int tickMs = 1000;
    static constexpr int longestGapMs = 2000;

    explicit WakeWatch(QObject* parent = nullptr);

public slots:
    // One look at the clock; the timer calls it every second, tests call it after moving the clock.
    void tick();

signals:
    void woke();

private:
    QTimer m_timer;
    qint64 m_lastTickMs;
};

#endif // WAKEWATCH_H
