/*
 * Builds the base addresses from the one configured host. None ends in a slash, so the path
 * appended to one has to bring its own.
 */
#include "network/serviceaddress.h"

#include "globalvariable.h"

namespace ServiceAddress {

QString planService()
{
    return QStringLiteral("http://%1:%2").arg(GlobalVariable::serviceHost, GlobalVariable::servicePort);
}

QString history()
{
    return QStringLiteral("https://%1:%2").arg(GlobalVariable::serviceHost, QString::number(historyPort));
}

QString advertising()
{
    return QStringLiteral("http://%1:%2").arg(GlobalVariable::serviceHost, QString::number(advertisingPort));
}

} // namespace ServiceAddress
