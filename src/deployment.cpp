#include "deployment.h"

#include "globalvariable.h"

#include <QDir>
#include <QSettings>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace Deployment {

void load(const QString& iniPath)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Deployment"));
    GlobalVariable::serviceHost = ini.value(QStringLiteral("serviceHost"), GlobalVariable::serviceHost).toString();
    GlobalVariable::officialSiteUrl =
        ini.value(QStringLiteral("officialSiteUrl"), GlobalVariable::officialSiteUrl).toString();
    const QString caFile = ini.value(QStringLiteral("caCertificates")).toString();
    ini.endGroup();
    if (!caFile.isEmpty())
        trustCaCertificates(QDir::current().absoluteFilePath(caFile));
}

bool trustCaCertificates(const QString& pemPath)
{
    const QList<QSslCertificate> extra = QSslCertificate::fromPath(pemPath, QSsl::Pem);
    if (extra.isEmpty())
        return false;
    // Setting CA certificates on the default configuration replaces the lazily loaded system
    // roots, so the system's list is taken first and the extra ones added to it.
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setCaCertificates(QSslConfiguration::systemCaCertificates() + extra);
    QSslConfiguration::setDefaultConfiguration(conf);
    return true;
}

} // namespace Deployment
