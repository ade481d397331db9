#ifndef EXTERNALPROGRAMS_H
#define EXTERNALPROGRAMS_H

#include <QString>

// Where the client finds the programs and libraries that lie outside it. Each is looked for beside
// the client executable first, so that an installation keeps its helpers together.
namespace ExternalPrograms {

// The file name of a program with the given base name on this platform ("msgSender.exe" on
// Windows, "msgSender" elsewhere).
QString executableFileName(const QString& baseName);

// The file name of a shared library with the given base name on this platform
// ("ZAVadoVevivav.dll" on Windows, "libZAVadoVevivav.so" elsewhere).
QString sharedLibraryFileName(const QString& baseName);

// A helper program to start: its path beside the client executable, else in the working directory,
// else its bare file name, which the process starter looks up on PATH.
QString helperProgram(const QString& baseName);

// A helper library to hand to QLibrary, always as an absolute file name: its path beside the client
// executable, else in the working directory, else (so that loading fails) beside the executable.
// Never a bare name: the system's library search would load a library of that name from anywhere
// on its path, and QLibrary only tries an absolute name as it stands (on Windows with ".dll" added).
QString helperLibrary(const QString& baseName);

// The mass-texting library that lists the open group-chat windows.
QString massTextingLibrary();

// Makes massTextingLibrary() give library instead (tests load libraries of their own); an empty
// text gives the usual library again.
void setMassTextingLibrary(const QString& library);

// The message sender program that delivers a send job.
QString messageSender();

// Makes messageSender() give program instead (tests start programs of their own); an empty text
// gives the usual sender again.
void setMessageSender(const QString& program);

} // namespace ExternalPrograms

#endif // EXTERNALPROGRAMS_H
