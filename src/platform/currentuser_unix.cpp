/*
 * Identifies the user by the effective user id, in decimal.
 */
#include "platform/currentuser.h"

#include <unistd.h>

namespace CurrentUser {

QString id()
{
    return QString::number(geteuid());
}

} // namespace CurrentUser
