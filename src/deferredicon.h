#ifndef DEFERREDICON_H
#define DEFERREDICON_H

#include <QIcon>
#include <QString>

namespace DeferredIcon {

// The icon of an image file, read the first time anything asks about it (its sizes, a pixmap, a
// painting) rather than now: reading it loads the image plugin of its format, which the window icon
// of the first window does not need before that window is made, and a platform that shows no window
// icons never asks. It answers exactly as QIcon(fileName) would.
QIcon fromFile(const QString& fileName);

} // namespace DeferredIcon

#endif // DEFERREDICON_H
