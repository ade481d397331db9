#ifndef SERVICEOUTAGE_H
#define SERVICEOUTAGE_H

#include <QObject>
#include <QTimer>

// Tells when the service has given no answer for a while: the first failed request after an
// answer (no reply, a cut or unusable one, a limit passed) starts the wait, and any answer ends it.
// A single failure among answers goes unnoticed; retries under way keep failing until the service
// is back.
class ServiceOutage : public QObject
{
    Q_OBJECT

public:
    static constexpr int boundMs = 10000;

    explicit ServiceOutage(QObject* parent = nullptr);

    bool isAway() const { return m_away; }
    // A failure has started the wait.
    bool isWaiting() const { return m_timer.isActive(); }

    void failed();
    void answered();

public slots:
    // The wait's end: no answer came within the bound. Tests call it in place of waiting.
    void boundPassed();

signals:
    void awayChanged(bool away);

private:
    QTimer m_timer;
    bool m_away = false;
};

#endif // SERVICEOUTAGE_H
