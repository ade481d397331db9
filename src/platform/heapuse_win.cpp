#include "platform/heapuse.h"

namespace HeapUse {

// The Windows heap shares one heap between threads and gives large blocks back by itself.
void keepCompact() {}

} // namespace HeapUse
