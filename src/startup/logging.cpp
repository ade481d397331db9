#include "startup/logging.h"

// The login reply carries the user id that authorises the plan requests, so a release build prints
// nothing unless QT_LOGGING_RULES asks for it; a debug build prints everything.
#ifdef QT_NO_DEBUG
#define QUENFOLD_LOG_LEVEL QtInfoMsg
#else
#define QUENFOLD_LOG_LEVEL QtDebugMsg
#endif

Q_LOGGING_CATEGORY(lcNetwork, "quenfold.network", QUENFOLD_LOG_LEVEL)
Q_LOGGING_CATEGORY(lcLogin, "quenfold.login", QUENFOLD_LOG_LEVEL)
Q_LOGGING_CATEGORY(lcSending, "quenfold.sending", QUENFOLD_LOG_LEVEL)
Q_LOGGING_CATEGORY(lcAds, "quenfold.ads", QUENFOLD_LOG_LEVEL)
