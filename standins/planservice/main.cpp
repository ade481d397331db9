// The local stand-in of the plan service: serves accounts, draws, plans and advertisements on one
// address until it is interrupted.
#include "planservice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <pthread.h>

namespace {

// Splits at the first colon, so a password may hold colons: ann:a:b gives ann and a:b. No colon,
// an empty name or an empty password is refused.
bool addAccount(const QByteArray& entry, PlanService::Options* options)
{
    const int colon = entry.indexOf(':');
    if (colon <= 0 || colon == entry.size() - 1)
        return false;
    options->seedAccounts.append({entry.left(colon), entry.mid(colon + 1)});
    return true;
}

bool parseOptions(const QCoreApplication& app, PlanService::Options* options, QString* error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Local stand-in of the plan service: HTTP on port 8889, HTTPS on 8443 (draw history), HTTP on 8888 "
        "(advertisements and the official site). It creates its own CA in the data folder; clients trust "
        "ca.pem from there."));
    parser.addHelpOption();
    const QCommandLineOption host(QStringLiteral("host"),
                                  QStringLiteral("IP address to listen on (default 127.0.0.1)."),
                                  QStringLiteral("address"), options->host);
    const QCommandLineOption data(
        QStringLiteral("data"),
        QStringLiteral("Data folder: CA, certificates and accounts (default %1).").arg(options->dataDir),
        QStringLiteral("dir"), options->dataDir);
    const QCommandLineOption user(
        QStringLiteral("user"),
        QStringLiteral("Seed account NAME:PASSWORD (repeatable). The password shows in the "
                       "process list; prefer --user-file."),
        QStringLiteral("name:password"));
    const QCommandLineOption userFile(QStringLiteral("user-file"),
                                      QStringLiteral("File of seed accounts, one NAME:PASSWORD per line."),
                                      QStringLiteral("file"));
    const QCommandLineOption version(
        QStringLiteral("latest-version"),
        QStringLiteral("Newest client version reported (default " QUENFOLD_VERSION ")."),
        QStringLiteral("version"), options->latestVersion);
    const QCommandLineOption updates(
        QStringLiteral("updates"),
        QStringLiteral(
            "Folder served over HTTPS under /updates/: the update feed appcast.xml and its installers."),
        QStringLiteral("dir"));
    const QCommandLineOption interval(
        QStringLiteral("draw-interval"), QStringLiteral("Seconds between draws, 1 to 86400 (default 60)."),
        QStringLiteral("seconds"), QString::number(options->drawIntervalSeconds));
    parser.addOptions({host, data, user, userFile, version, updates, interval});
    parser.process(app);
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first());
        return false;
    }
    options->host = parser.value(host);
    options->dataDir = parser.value(data);
    options->latestVersion = parser.value(version);
    options->updatesDir = parser.value(updates);
    bool isNumber = false;
    options->drawIntervalSeconds = parser.value(interval).toInt(&isNumber);
    if (!isNumber || options->drawIntervalSeconds < 1 || options->drawIntervalSeconds > 86400) {
        *error = QStringLiteral("--draw-interval must be a whole number of seconds from 1 to 86400");
        return false;
    }
    for (const QString& entry : parser.values(user)) {
        if (!addAccount(entry.toUtf8(), options)) {
            *error = QStringLiteral("--user takes NAME:PASSWORD");
            return false;
        }
    }
    for (const QString& path : parser.values(userFile)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
            return false;
        }
        for (QByteArray line : file.readAll().split('\n')) {
            line = line.trimmed();
            if (!line.isEmpty() && !addAccount(line, options)) {
                *error = QStringLiteral("%1: every line takes NAME:PASSWORD").arg(path);
                return false;
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("planservice"));
    PlanService::Options options;
    QString error;
    // Exit status 2 means a bad command line, 1 a service that could not start.
    if (!parseOptions(app, &options, &error)) {
        std::fprintf(stderr, "planservice: %s\n", qUtf8Printable(error));
        return 2;
    }

    // Blocked before the server threads start, so that only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit the signal mask of the thread that creates them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    PlanService::Service service(options);
    if (!service.start(&error)) {
        std::fprintf(stderr, "planservice: %s\n", qUtf8Printable(error));
        return 1;
    }
    std::printf(
        "planservice: listening on %s, ports 8889 (HTTP), 8443 (HTTPS), 8888 (HTTP); CA certificate %s\n",
        qUtf8Printable(options.host), qUtf8Printable(service.caCertificatePath()));
    // Piped output is buffered in blocks; as main now sleeps in sigwait, a script waiting for this
    // line would not see it without the flush.
    std::fflush(stdout);
    int received = 0;
    // A signal that came during the start is still pending and is taken here at once, so Ctrl+C
    // then leads to an orderly stop as well.
    sigwait(&stopSignals, &received);
    service.stop();
    std::printf("planservice: stopped\n");
    return 0;
}
