#ifndef WEBLINK_H
#define WEBLINK_H

#include <QString>
#include <QUrl>

// Addresses that come from the service (advertisement links and images) are outside input: only
// plain web addresses are followed, never local files, custom schemes or addresses with user info.
namespace WebLink {

// text parsed tolerantly as an http or https URL with a host and without user info (a space, a
// bare "%" or a "|" in the address is percent-encoded, as browsers do); anything else gives an
// empty URL.
QUrl fromServiceText(const QString& text);

// Opens text in the desktop's browser when fromServiceText accepts it and returns the URL handed to
// the desktop (empty when refused). Tests catch the opening with QDesktopServices::setUrlHandler.
QUrl open(const QString& text);

} // namespace WebLink

#endif // WEBLINK_H
