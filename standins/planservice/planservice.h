#ifndef PLANSERVICE_PLANSERVICE_H
#define PLANSERVICE_PLANSERVICE_H

#include "accountstore.h"
#include "drawcalendar.h"
#include "quenfoldversion.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

namespace Standin {
struct HttpRequest;
struct HttpReply;
} // namespace Standin

namespace PlanService {

struct Options
{
    QString host = QStringLiteral("127.0.0.1"); // an IP address; the service listens only there
    QString dataDir = QStringLiteral("planservice-data");
    QList<QPair<QByteArray, QByteArray>> seedAccounts; // name, password
    // The client's own by default, so that no update is offered.
    QString latestVersion = QStringLiteral(QUENFOLD_VERSION);
    // Served over HTTPS under /updates/: the update feed (appcast.xml) and the installers it offers.
    // Empty: no updates are served.
    QString updatesDir;
    int drawIntervalSeconds = 60;
    PasswordCost passwordCost = PasswordCost::Interactive;
    Clock clock; // the system clock when empty
    // Receives one line per request; standard output when empty.
    std::function<void(const QString&)> log;
};

// The local stand-in of the plan service: accounts, version, draws, plans and advertisements on
// one host address, ports 8889 (HTTP), 8443 (HTTPS, draw history) and 8888 (HTTP, advertisements
// and the official site). Its TLS certificate comes from a private CA kept in the data folder.
class Service
{
public:
    explicit Service(Options options);
    ~Service();

    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Prepares the data folder (certificates, accounts, seed accounts) and starts listening.
    bool start(QString* error);
    void stop();
    bool isListening() const;
    // The PEM file of the service's CA, which clients trust.
    QString caCertificatePath() const;
    const DrawCalendar& calendar() const;

    // Answers one request; the listening host calls it from its worker threads.
    Standin::HttpReply handle(const Standin::HttpRequest& request);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace PlanService

#endif // PLANSERVICE_PLANSERVICE_H
