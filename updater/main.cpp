// The updater: started by the client when the service reports a newer version, in the client's
// working folder. It shows its window and updates the client there (see Updater).
#include "globalvariable.h"
#include "platform/externalprograms.h"
#include "platform/updateplatform.h"
#include "quenfoldversion.h"
#include "startup/clientstartup.h"
#include "updater.h"
#include "updatesignature.h"
#include "updatewindow.h"
#include "workingfolder/deployment.h"
#include "workingfolder/updaterconfig.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>

namespace {

// The client's program, by the application name the client left the updater; without a plain name
// there, the client's own.
QString clientProgram()
{
    const QString name = UpdaterConfig::readApplicationName();
    return ExternalPrograms::executableFileName(name.isEmpty() ? QStringLiteral("quenfold") : name);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const ClientStartup startup;
    Deployment::trustNotedCaCertificates();

    // A copy of the updater outside the install folder runs the installer the updater verified.
    QCommandLineParser parser;
    const QCommandLineOption install(QStringLiteral("install"), QString(), QStringLiteral("installer"));
    const QCommandLineOption signature(QStringLiteral("signature"), QString(), QStringLiteral("base64"));
    const QCommandLineOption folder(QStringLiteral("folder"), QString(), QStringLiteral("folder"));
    parser.addOptions({install, signature, folder});
    parser.parse(app.arguments());

    Updater::Settings settings;
    settings.workingFolder = QDir::currentPath();
    settings.installFolder = parser.isSet(folder) ? parser.value(folder) : QApplication::applicationDirPath();
    settings.clientProgram = clientProgram();
    settings.feed = QUrl(Deployment::updateFeed(), QUrl::StrictMode);
    settings.version = QStringLiteral(QUENFOLD_VERSION);
    settings.os = UpdatePlatform::feedOs();
    settings.publicKey = UpdateSignature::builtInPublicKey();
    settings.installs = UpdatePlatform::installsUpdates();

    Updater updater(settings);
    UpdateWindow window(&updater, GlobalVariable::officialSiteUrl);
    window.show();
    // Once installed, the new client is in front and the updater has nothing more to say.
    if (settings.installs)
        QObject::connect(&updater, &Updater::succeeded, &app, &QApplication::quit);
    if (parser.isSet(install)) {
        const QString installer = parser.value(install);
        const QByteArray signatureBytes = UpdateSignature::decodeKey(parser.value(signature).toLatin1(), 64);
        QTimer::singleShot(0, &updater, [&updater, installer, signatureBytes] {
            updater.install(installer, signatureBytes);
        });
    } else {
        QTimer::singleShot(0, &updater, &Updater::start);
    }
    return app.exec();
}
