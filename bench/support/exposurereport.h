#ifndef EXPOSUREREPORT_H
#define EXPOSUREREPORT_H

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

#ifdef Q_OS_WIN
#include <mutex>
#include <thread>

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// windows.h first
#include <psapi.h>
#endif

// The whole-process benchmarks time a program from outside: the program writes one line to standard
// output at the moment being measured, and the parent notes when the line arrives.
namespace ExposureReport {

#ifdef Q_OS_WIN
// On Linux the parent reads a running program's peak memory and CPU time in /proc. On Windows the
// program tells them itself, as Windows counts them: every line it reads on standard input is
// answered with "figures PEAK_WORKING_SET_KIB CPU_MS", the peak working set of the process
// (GetProcessMemoryInfo) and the user and kernel time of all its threads so far (GetProcessTimes).
// The answering thread waits in a blocking read and costs nothing in between.
inline void answerFigureRequests()
{
    std::thread([] {
        char request[64];
        while (std::fgets(request, sizeof request, stdin)) {
            PROCESS_MEMORY_COUNTERS memory = {};
            memory.cb = sizeof memory;
            FILETIME creation, exited, kernel, user;
            if (!GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory) ||
                !GetProcessTimes(GetCurrentProcess(), &creation, &exited, &kernel, &user))
                return;
            // FILETIME counts 100 ns.
            const auto ticks = [](const FILETIME& time) {
                return ULARGE_INTEGER{{time.dwLowDateTime, time.dwHighDateTime}}.QuadPart;
            };
            std::printf("figures %llu %.1f\n",
                        static_cast<unsigned long long>(memory.PeakWorkingSetSize / 1024),
                        (ticks(kernel) + ticks(user)) / 1e4);
            std::fflush(stdout);
        }
    }).detach();
}
#endif

inline void writeLine(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
#ifdef Q_OS_WIN
    static std::once_flag answering;
    std::call_once(answering, answerFigureRequests);
#endif
}

// Writes line once the shown top-level widget's window has been exposed and its first frame painted:
// the expose event paints the widget, and the line follows once that event has been handled.
class Watcher : public QObject
{
public:
    Watcher(QWidget* window, const char* line) : m_line(line)
    {
        QWindow* handle = window->windowHandle();
        if (!handle)
            return;
        // Windows may expose and paint a window within show(), before the watcher exists.
        if (handle->isExposed())
            writeLater();
        else
            handle->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            writeLater();
        }
        return false;
    }

private:
    void writeLater()
    {
        QTimer::singleShot(0, this, [this] { writeLine(m_line); });
    }

    const char* m_line;
};

} // namespace ExposureReport

#endif // EXPOSUREREPORT_H
