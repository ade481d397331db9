#include "platform/tlslibrary.h"

namespace TlsLibrary {

// The OpenSSL libraries of a Windows deployment are Qt's to load; their error texts stay as Qt
// loads them.
void skipErrorTexts() {}

} // namespace TlsLibrary
