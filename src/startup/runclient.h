#ifndef RUNCLIENT_H
#define RUNCLIENT_H

#include <functional>

class LoginWidget;

// The client's whole run, from before the application object to the end of its event loop: the
// display scaling, one client per working folder, the start-up settings, and the login window. A
// later start in a folder that has a client ends at once with 0. whenLoginShown, when given, is
// called once the login window is shown and before the event loop runs; what it leaves behind
// lives as long as the run when it is a child of the window.
int runClient(int& argc, char* argv[], const std::function<void(LoginWidget&)>& whenLoginShown = {});

#endif // RUNCLIENT_H
