#include "globalvariable.h"

const QString GlobalVariable::appId = QStringLiteral("10");
const QString GlobalVariable::lotteryName = QStringLiteral("cqssc");
const QString GlobalVariable::servicePort = QStringLiteral("8889");
QString GlobalVariable::serviceHost = QStringLiteral("127.0.0.1");
QString GlobalVariable::officialSiteUrl = QStringLiteral("http://127.0.0.1:8888/");
