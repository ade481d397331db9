#ifndef REQUESTRETRY_H
#define REQUESTRETRY_H

#include <QObject>
#include <QTimer>

// Asks again for something the service did not answer usably: a first pause of a few seconds that
// doubles after every further failure, up to about a minute, until an answer is usable. Nothing is
// shown meanwhile; a success stops a pending retry and starts the next failure with the first
// pause again.
class RequestRetry : public QObject
{
    Q_OBJECT

public:
    static constexpr int firstPauseMs = 3000;
    static constexpr int longestPauseMs = 60000;

    explicit RequestRetry(QObject* parent = nullptr);

    // The pause the next failure waits before its retry. Tests may set a short first pause.
    int pause() const { return m_pause; }
    void setFirstPause(int ms);
    bool isScheduled() const { return m_timer.isActive(); }

    // A request got no usable reply: retryDue() follows after the current pause, and the pause
    // after that is longer. A retry already scheduled stays as it is.
    void failed();
    // A reply was usable: no retry is due any more.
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
