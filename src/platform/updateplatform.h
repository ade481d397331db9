#ifndef UPDATEPLATFORM_H
#define UPDATEPLATFORM_H

#include <QString>

class QProcess;

// What the updater does differently by platform: which installers of the feed are its own, and
// whether it runs them (on Windows) or stops after the verified download (elsewhere, where the
// client is a development build).
namespace UpdatePlatform {

// The feed's sparkle:os of this platform: "windows-x64" or "linux-x64".
QString feedOs();

bool installsUpdates();

// Sets the installer's arguments on process: silent, into folder. NSIS takes the folder as the last
// argument "/D=<folder>" as it stands, unquoted, even when it holds spaces.
void setInstallerArguments(QProcess* process, const QString& folder);

} // namespace UpdatePlatform

#endif // UPDATEPLATFORM_H
