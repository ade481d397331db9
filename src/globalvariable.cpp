/*
 * Holds fixed text values, two of which fill the query strings NetWorkRequest sends.
 */
#include "globalvariable.h"

const QString GlobalVariable::appId = QStringLiteral("10");
const QString GlobalVariable::lotteryName = QStringLiteral("cqssc");
const QString GlobalVariable::servicePort = QStringLiteral("8889");
