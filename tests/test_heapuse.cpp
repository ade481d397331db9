#include "platform/heapuse.h"

#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifdef __GLIBC__
namespace {

// The heaps the C library reports.
int heapCount()
{
    char* report = nullptr;
    std::size_t size = 0;
    FILE* stream = open_memstream(&report, &size);
    if (!stream)
        return -1;
    malloc_info(0, stream);
    std::fclose(stream);
    const int count = QByteArray(report, int(size)).count("<heap nr=");
    std::free(report);
    return count;
}

} // namespace
#endif

// The heap settings the client starts with, seen from the C library's own report.
class TestHeapUse : public QObject
{
    Q_OBJECT

private slots:
    void threadsShareOneHeap();
};

void TestHeapUse::threadsShareOneHeap()
{
#ifndef __GLIBC__
    QSKIP("the C library's heap is tuned on glibc only");
#else
    HeapUse::keepCompact();

    // A new thread allocates from a heap there is already (the test runner's watchdog thread may
    // have one of its own).
    const int heapsBefore = heapCount();
    std::thread([] {
        void* volatile block = std::malloc(1024);
        std::free(block);
    }).join();
    QCOMPARE(heapCount(), heapsBefore);
#endif
}

QTEST_APPLESS_MAIN(TestHeapUse)
#include "test_heapuse.moc"
