#ifndef GLOBALVARIABLE_H
#define GLOBALVARIABLE_H

#include <QObject>
#include <QString>

// Values every service request is built from. The first three are part of the protocol; the
// service host and the official site are deployment settings, read-only here: Deployment sets them
// before the login window exists (see deployment.h).
class GlobalVariable : public QObject
{
    Q_OBJECT
public:
    GlobalVariable() = delete;

    static const QString appId;
    static const QString lotteryName;
    static const QString servicePort;
    static const QString& serviceHost;
    static const QString& officialSiteUrl;
};

#endif // GLOBALVARIABLE_H
