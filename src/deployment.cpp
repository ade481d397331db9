#include "deployment.h"

#include "globalvariable.h"

#include <QDir>
#include <QSettings>
#include <QSslCertificate>
#include <QSslSocket>

namespace {

// The settings GlobalVariable shows read-only; the compiled-in defaults point at the local stand-in.
QString serviceHostSetting = QStringLiteral("127.0.0.1");
QString officialSiteSetting = QStringLiteral("http://127.0.0.1:8888/");
QString notedCaFile;

} // namespace

const QString& GlobalVariable::serviceHost = serviceHostSetting;
const QString& GlobalVariable::officialSiteUrl = officialSiteSetting;

namespace Deployment {

void load(const QString& iniPath)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Deployment"));
    setServiceHost(ini.value(QStringLiteral("serviceHost"), serviceHostSetting).toString());
    officialSiteSetting = ini.value(QStringLiteral("officialSiteUrl"), officialSiteSetting).toString();
    const QString caFile = ini.value(QStringLiteral("caCertificates")).toString();
    ini.endGroup();
    notedCaFile = caFile.isEmpty() ? QString() : QDir::current().absoluteFilePath(caFile);
}

void trustNotedCaCertificates()
{
    if (notedCaFile.isEmpty())
        return;
    trustCaCertificates(notedCaFile);
    notedCaFile.clear();
}

void setServiceHost(const QString& host)
{
    serviceHostSetting = host;
}

bool trustCaCertificates(const QString& pemPath)
{
    const QList<QSslCertificate> extra = QSslCertificate::fromPath(pemPath, QSsl::Pem);
    if (extra.isEmpty())
        return false;
    // Setting CA certificates on the default configuration would replace the system roots, which
    // Qt loads lazily from the system's certificate folder during verification; building the full
    // list instead parses every system certificate at start-up (most of the client's start-up
    // time). Adding to the default list keeps the lazy system roots and adds these beside them.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QSslSocket::addDefaultCaCertificates(extra);
    QT_WARNING_POP
    return true;
}

} // namespace Deployment
