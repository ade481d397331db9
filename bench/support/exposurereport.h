#ifndef EXPOSUREREPORT_H
#define EXPOSUREREPORT_H

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

// The whole-process benchmarks time a program from outside: the program writes one line to standard
// output at the moment being measured, and the parent notes when the line arrives.
namespace ExposureReport {

inline void writeLine(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Writes line once the shown top-level widget's window has been exposed and its first frame painted:
// the expose event paints the widget, and the line follows once that event has been handled.
class Watcher : public QObject
{
public:
    Watcher(QWidget* window, const char* line) : m_line(line)
    {
        if (QWindow* handle = window->windowHandle())
            handle->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { writeLine(m_line); });
        }
        return false;
    }

private:
    const char* m_line;
};

} // namespace ExposureReport

#endif // EXPOSUREREPORT_H
