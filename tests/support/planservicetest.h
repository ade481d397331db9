#ifndef PLANSERVICETEST_H
#define PLANSERVICETEST_H

#include "planservice.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <atomic>
#include <memory>

// A clock that stands still until a test moves it.
class ManualClock
{
public:
    explicit ManualClock(const QDateTime& start)
        : m_ms(std::make_shared<std::atomic<qint64>>(start.toMSecsSinceEpoch()))
    {}
    void set(const QDateTime& time) { m_ms->store(time.toMSecsSinceEpoch()); }
    PlanService::Clock clock() const
    {
        const auto ms = m_ms;
        return [ms] { return ms->load(); };
    }

private:
    std::shared_ptr<std::atomic<qint64>> m_ms;
};

// The lines the service logs, collected from its worker threads.
class LogCapture
{
public:
    std::function<void(const QString&)> sink()
    {
        return [this](const QString& line) {
            QMutexLocker locker(&m_mutex);
            m_lines.append(line);
        };
    }
    QStringList lines() const
    {
        QMutexLocker locker(&m_mutex);
        return m_lines;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
};

// China time, the service's own: "2026-12-16 23:40:30".
inline QDateTime chinaTime(const QString& text)
{
    QDateTime time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    time.setOffsetFromUtc(8 * 3600);
    return time;
}

// Options for a service under test: cheap password hashing, a manual clock and a captured log.
inline PlanService::Options testOptions(const QString& host, const QString& dataDir, const ManualClock& clock,
                                        LogCapture& log)
{
    PlanService::Options options;
    options.host = host;
    options.dataDir = dataDir;
    options.seedAccounts = {{"seeded", "s&e+d #%"}};
    options.passwordCost = PlanService::PasswordCost::Minimum;
    options.clock = clock.clock();
    options.log = log.sink();
    return options;
}

#endif // PLANSERVICETEST_H
