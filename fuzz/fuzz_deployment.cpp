// deployment.ini with the CA file it names, as start-up reads them, then the addresses built from
// them and the official site's link in the main window's status line. Input: deployment.ini up to a
// line "--ca.pem--", then the bytes of ca.pem (the seeds name that file).
#include "fuzzsupport.h"
#include "globalvariable.h"
#include "network/serviceaddress.h"
#include "network/weblink.h"
#include "workingfolder/deployment.h"

#include <QSslConfiguration>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

namespace {

const QByteArray caSeparator("\n--ca.pem--\n");
QSslConfiguration firstSslConfiguration;
QByteArray defaultSettings;

// The requests of one part of the service go to the configured host on its port, with their path.
void checkServiceAddress(const QString& base, int port)
{
    const QUrl url(base + QStringLiteral("/vq/app/login"));
    FuzzSupport::check(url.isValid() && url.userInfo().isEmpty() && url.port() == port &&
                           url.path() == QLatin1String("/vq/app/login") && !url.hasQuery() &&
                           !url.hasFragment() &&
                           url.host().compare(GlobalVariable::serviceHost, Qt::CaseInsensitive) == 0,
                       "requests go to the configured host and port");
}

// The status line shows the address as one link to itself, with no markup of its own.
void checkOfficialSiteLink(const QString& address)
{
    QTextDocument shown;
    shown.setHtml(WebLink::richTextAnchor(address));
    for (QTextBlock block = shown.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            FuzzSupport::check(!format.isImageFormat(), "the link shows no picture");
            FuzzSupport::check(format.isAnchor() && format.anchorHref() == address,
                               "all the link's text leads to the address");
        }
    }
    const QUrl opened = WebLink::fromServiceText(address);
    FuzzSupport::check(opened.isEmpty() || ((opened.scheme() == QLatin1String("http") ||
                                             opened.scheme() == QLatin1String("https")) &&
                                            !opened.host().isEmpty()),
                       "only web addresses with a host are opened");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication(true);
    firstSslConfiguration = QSslConfiguration::defaultConfiguration();
    // Each input starts from the compiled-in settings: keys it lacks keep them.
    defaultSettings = QByteArrayLiteral("[Deployment]\nserviceHost=") + GlobalVariable::serviceHost.toUtf8() +
                      QByteArrayLiteral("\nofficialSiteUrl=") + GlobalVariable::officialSiteUrl.toUtf8() +
                      '\n';
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = FuzzSupport::bytes(data, size);
    const int separator = input.indexOf(caSeparator);
    const FuzzSupport::InScratchFolder inScratchFolder;
    FuzzSupport::writeSettingsFile(QStringLiteral("deployment.ini"), defaultSettings);
    Deployment::load();
    QSslConfiguration::setDefaultConfiguration(firstSslConfiguration);
    FuzzSupport::writeSettingsFile(QStringLiteral("deployment.ini"),
                                   separator < 0 ? input : input.left(separator));
    FuzzSupport::writeSettingsFile(QStringLiteral("ca.pem"),
                                   separator < 0 ? QByteArray() : input.mid(separator + caSeparator.size()));

    Deployment::load();
    checkServiceAddress(ServiceAddress::planService(), GlobalVariable::servicePort.toInt());
    checkServiceAddress(ServiceAddress::history(), ServiceAddress::historyPort);
    checkOfficialSiteLink(GlobalVariable::officialSiteUrl);

    const QSsl::SslProtocol protocol = QSslConfiguration::defaultConfiguration().protocol();
    const QSslSocket::PeerVerifyMode verifyMode = QSslConfiguration::defaultConfiguration().peerVerifyMode();
    Deployment::trustNotedCaCertificates();
    const int trusted = QSslConfiguration::defaultConfiguration().caCertificates().size();
    Deployment::trustNotedCaCertificates();
    const QSslConfiguration after = QSslConfiguration::defaultConfiguration();
    FuzzSupport::check(after.caCertificates().size() == trusted, "the CA file is trusted once");
    FuzzSupport::check(after.peerVerifyMode() == verifyMode && after.protocol() == protocol,
                       "certificate verification stays as it was");
    return 0;
}
