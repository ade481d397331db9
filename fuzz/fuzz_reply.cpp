// A reply body from the plan service, read the way every reply handler reads it: the text up to
// the first zero byte, the trailing brace test, the top-level object and the three status rules.
#include "fuzzsupport.h"
#include "network/servicerequest.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = ServiceReply::text(FuzzSupport::bytes(data, size));
    FuzzSupport::check(!text.contains(QChar(0)), "the text stops at the first zero byte");
    if (!ServiceReply::endsWithBrace(text))
        return 0;
    const QJsonObject reply = ServiceReply::object(text);
    ServiceReply::statusNumberIsZero(reply);
    const int status = ServiceReply::statusTextAsInt(reply);
    FuzzSupport::check(!ServiceReply::statusTextIsZero(reply) || status == 0, "the text \"0\" reads as 0");
    ServiceReply::string(reply, QStringLiteral("msg"));
    ServiceReply::string(reply, QStringLiteral("data"));
    return 0;
}
