#include "logging.h"

Q_LOGGING_CATEGORY(lcNetwork, "quenfold.network")
Q_LOGGING_CATEGORY(lcLogin, "quenfold.login")
Q_LOGGING_CATEGORY(lcSending, "quenfold.sending")
Q_LOGGING_CATEGORY(lcAds, "quenfold.ads")
