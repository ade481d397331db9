#ifndef LOGGING_H
#define LOGGING_H

#include <QLoggingCategory>

// The client's debug output by area, so that each can be switched on or off on its own, for example
// QT_LOGGING_RULES="quenfold.ads.debug=true". Off by default in a release build, on in a debug build.
// Passwords and sealed values are never logged.
Q_DECLARE_LOGGING_CATEGORY(lcNetwork) // quenfold.network: the lottery data hub's next-draw replies
Q_DECLARE_LOGGING_CATEGORY(lcLogin)   // quenfold.login: login, registration and password reset replies
Q_DECLARE_LOGGING_CATEGORY(lcSending) // quenfold.sending: the mass-texting library and the send options
Q_DECLARE_LOGGING_CATEGORY(lcAds)     // quenfold.ads: the advertisement list and images

#endif // LOGGING_H
