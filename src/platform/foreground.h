#ifndef FOREGROUND_H
#define FOREGROUND_H

// Which process may bring its windows to the front.
namespace Foreground {

// Lets another process of the user take the foreground from this one, which the user has just
// started: Windows lets only the process in front give the foreground away, and otherwise merely
// flashes the other window's task bar button.
void allowOtherProcesses();

} // namespace Foreground

#endif // FOREGROUND_H
