#include "workingfolder/deployment.h"

#include "globalvariable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSslCertificate>
#include <QSslSocket>
#include <QUrl>

namespace {

// The settings GlobalVariable shows read-only; the compiled-in defaults point at the local stand-in.
QString serviceHostSetting = QStringLiteral("127.0.0.1");
QString officialSiteSetting = QStringLiteral("http://127.0.0.1:8888/");
QString updateFeedSetting = QStringLiteral("https://127.0.0.1:8443/updates/appcast.xml");
QString notedCaFile;

// A CA file is a few certificates; a larger file (or a device that never ends) is not read.
constexpr qint64 maxCaFileSize = 1024 * 1024;

// Whether URLs carry host as it stands. Text that a URL reads as user info, a port, a path or a
// query would send every request somewhere other than the host the file names.
bool isPlainHost(const QString& host)
{
    const QUrl url(QStringLiteral("http://%1:1/").arg(host), QUrl::StrictMode);
    return !host.isEmpty() && url.isValid() && url.userInfo().isEmpty() && url.port() == 1 &&
           url.path() == QLatin1String("/") && !url.hasQuery() && !url.hasFragment() &&
           url.host().compare(host, Qt::CaseInsensitive) == 0;
}

} // namespace

const QString& GlobalVariable::serviceHost = serviceHostSetting;
const QString& GlobalVariable::officialSiteUrl = officialSiteSetting;

namespace Deployment {

void load()
{
    QSettings ini(QStringLiteral("deployment.ini"), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Deployment"));
    const QString host = ini.value(QStringLiteral("serviceHost"), serviceHostSetting).toString();
    if (isPlainHost(host))
        setServiceHost(host);
    officialSiteSetting = ini.value(QStringLiteral("officialSiteUrl"), officialSiteSetting).toString();
    updateFeedSetting = ini.value(QStringLiteral("updateFeed"), updateFeedSetting).toString();
    const QString caFile = ini.value(QStringLiteral("caCertificates")).toString();
    ini.endGroup();
    notedCaFile = caFile.isEmpty() ? QString() : QDir::current().absoluteFilePath(caFile);
}

QString updateFeed()
{
    return updateFeedSetting;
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
    QFile file(pemPath);
    if (!QFileInfo(file).isFile() || file.size() > maxCaFileSize || !file.open(QIODevice::ReadOnly))
        return false;
    const QList<QSslCertificate> extra = QSslCertificate::fromData(file.read(maxCaFileSize), QSsl::Pem);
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
