#ifndef CURRENTUSER_H
#define CURRENTUSER_H

#include <QString>

// Who the process runs as.
namespace CurrentUser {

// A text that tells the user apart from every other user of the machine: the user id, on Windows
// the security identifier (SID). Empty when the system does not tell it.
QString id();

} // namespace CurrentUser

#endif // CURRENTUSER_H
