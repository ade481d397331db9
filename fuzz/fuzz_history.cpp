// A draw history reply, read by the lottery data hub into its draw list.
#include "fuzzsupport.h"
#include "network/networkrequest.h"

namespace {

NetWorkRequest* hub = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication(false);
    // The hub sends its first request at construction, to the default local host; no event loop
    // runs, so it is never sent.
    hub = new NetWorkRequest;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hub->parseData(QString::fromUtf8(FuzzSupport::bytes(data, size)), 50);
    return 0;
}
