#ifndef WEBLINK_H
#define WEBLINK_H

#include <QString>
#include <QUrl>

// Addresses that come from the service (advertisement links and images) or from the deployment
// settings (the official site) are outside input: only plain web addresses are followed, never local
// files, UNC paths, custom schemes or addresses with user info.
namespace WebLink {

// text parsed tolerantly as an http or https URL with a host and without user info (a space, a
// bare "%" or a "|" in the address is percent-encoded, as browsers do); anything else gives an
// empty URL.
QUrl fromServiceText(const QString& text);

// Opens text in the desktop's browser when fromServiceText accepts it and returns the URL handed to
// the desktop (empty when refused). Tests catch the opening with QDesktopServices::setUrlHandler.
QUrl open(const QString& text);

// Rich text of a link to address that shows the address itself. The address is escaped, so that its
// quotes and angle brackets cannot close the anchor and add markup (a picture Qt would fetch).
QString richTextAnchor(const QString& address);

} // namespace WebLink

#endif // WEBLINK_H
