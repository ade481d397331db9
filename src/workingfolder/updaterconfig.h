#ifndef UPDATERCONFIG_H
#define UPDATERCONFIG_H

#include <QString>

// What the client leaves the updater in the working directory: its application name, by which the
// updater finds the client's program to start once the update is installed.
namespace UpdaterConfig {

// Writes name, as UTF-8 and nothing else, in place of any earlier one.
void writeApplicationName(const QString& name);

// The name written, when it is a plain program name (1 to 64 ASCII letters, digits, "_" and "-"),
// since the updater starts the program it names; empty for any other content or none.
QString readApplicationName();

} // namespace UpdaterConfig

#endif // UPDATERCONFIG_H
