// A plan content (or a whole plan content reply) composed into the plan text of the main window.
#include "fuzzsupport.h"
#include "lottery/plantext.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonArray rows = FuzzSupport::planRows(FuzzSupport::bytes(data, size));
    const QString text = PlanText::compose(rows);
    for (const QJsonValue& row : rows)
        FuzzSupport::checkRowShown(text, row.toObject(), QString());
    return 0;
}
