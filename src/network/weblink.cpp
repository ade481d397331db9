/*
 * Turns outside text into a URL that has passed every check, or an empty one; open hands on only
 * what fromServiceText accepts.
 */
#include "network/weblink.h"

#include <QDesktopServices>

namespace WebLink {

QUrl fromServiceText(const QString& text)
{
    const QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.scheme();
    const bool isWeb = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (!url.isValid() || !isWeb || url.host().isEmpty() || !url.userInfo().isEmpty())
        return QUrl();
    return url;
}

QUrl open(const QString& text)
{
    const QUrl url = fromServiceText(text);
    if (!url.isEmpty())
        QDesktopServices::openUrl(url);
    return url;
}

QString richTextAnchor(const QString& address)
{
    return QStringLiteral("<a href=\"%1\">%1").arg(address.toHtmlEscaped());
}

} // namespace WebLink
