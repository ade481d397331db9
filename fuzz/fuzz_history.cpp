// A draw history reply, read by the lottery data hub into its draw list.
#include "fuzzsupport.h"
#include "globalvariable.h"
#include "network/networkrequest.h"

namespace {

NetWorkRequest* hub = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication(false);
    // The hub sends its first request at construction; no event loop runs, so it is never sent.
    GlobalVariable::serviceHost = QStringLiteral("127.0.0.1");
    hub = new NetWorkRequest;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hub->parseData(QString::fromUtf8(FuzzSupport::bytes(data, size)));
    return 0;
}
