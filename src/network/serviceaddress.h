#ifndef SERVICEADDRESS_H
#define SERVICEADDRESS_H

#include <QString>

// Where the service listens. One host, a deployment setting, serves three parts on ports of their
// own: the plan service (GlobalVariable::servicePort), the draw history over HTTPS and the
// advertisements. Every request's URL starts with one of these base addresses.
namespace ServiceAddress {

constexpr int historyPort = 8443;
constexpr int advertisingPort = 8888;

// "http://<service host>:<service port>"
QString planService();
// "https://<service host>:8443"
QString history();
// "http://<service host>:8888"
QString advertising();

} // namespace ServiceAddress

#endif // SERVICEADDRESS_H
