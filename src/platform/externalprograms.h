#ifndef EXTERNALPROGRAMS_H
#define EXTERNALPROGRAMS_H

#include <QString>

// Where the client finds the programs and libraries that lie outside it: beside the client
// executable and nowhere else, so that an installation keeps its helpers together and a file of the
// same name in the working folder or on the system's search path is never run or loaded.
namespace ExternalPrograms {

// The file name of a program with the given base name on this platform ("msgSender.exe" on
// Windows, "msgSender" elsewhere).
QString executableFileName(const QString& baseName);

// The file name of a shared library with the given base name on this platform
// ("ZAVadoVevivav.dll" on Windows, "libZAVadoVevivav.so" elsewhere).
QString sharedLibraryFileName(const QString& baseName);

// A helper program to start, always as an absolute file name beside the client executable (where
// starting it fails when it is missing).
QString helperProgram(const QString& baseName);

// A helper library to hand to QLibrary, always as an absolute file name beside the client
// executable: QLibrary tries an absolute name only as it stands (on Windows with ".dll" added),
// where a bare name would let the system's library search load a library of that name from anywhere
// on its path.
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
