#include "deployment.h"

#include "globalvariable.h"

#include <QDir>
#include <QSettings>
#include <QSslCertificate>
#include <QSslSocket>

namespace Deployment {

namespace {

QString notedCaFile;

} // namespace

void load(const QString& iniPath)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Deployment"));
    GlobalVariable::serviceHost =
        ini.value(QStringLiteral("serviceHost"), GlobalVariable::serviceHost).toString();
    GlobalVariable::officialSiteUrl =
        ini.value(QStringLiteral("officialSiteUrl"), GlobalVariable::officialSiteUrl).toString();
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
