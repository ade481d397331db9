#ifndef TLSLIBRARY_H
#define TLSLIBRARY_H

// The TLS library that Qt Network loads for the HTTPS draw history.
namespace TlsLibrary {

// Keeps the TLS library from loading its tables of error texts, which only word failures in Qt's
// messages and which the client never shows: loading them touches much of the library's code, all
// of which then stays in memory. Certificate verification is untouched. Takes effect when called
// before the first use of TLS in the process; later calls do nothing.
void skipErrorTexts();

} // namespace TlsLibrary

#endif // TLSLIBRARY_H
