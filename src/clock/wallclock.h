#ifndef WALLCLOCK_H
#define WALLCLOCK_H

#include <QtGlobal>

#include <functional>

// The system clock, in milliseconds since the Unix epoch. Unlike the timers of the event loop it
// runs on while the machine sleeps, and it jumps when the clock is set. Tests put a clock of their
// own in its place.
namespace WallClock {

qint64 nowMs();

// Makes source the clock; an empty source brings back the system clock.
void setSource(std::function<qint64()> source);

} // namespace WallClock

#endif // WALLCLOCK_H
