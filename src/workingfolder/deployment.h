#ifndef DEPLOYMENT_H
#define DEPLOYMENT_H

#include <QString>

// The deployment settings (service host, official site, extra CA certificates), read from their INI
// file in the working directory. Missing file or keys keep the compiled-in defaults, which point at
// the local stand-in service. GlobalVariable shows the host and the site; only this unit sets them.
namespace Deployment {

// Reads group "Deployment" of the file into GlobalVariable and notes the certificates named by
// "caCertificates" (a relative path is taken from the working directory) for trustNotedCaCertificates.
// A "serviceHost" that is not a plain host name or address keeps the host there was.
void load();

// The address of the update feed ("updateFeed"), which the updater reads.
QString updateFeed();

// Trusts the certificates that load noted, once. Parsing them loads the TLS library, which only the
// draw history needs: its requests call this, so the login window does not wait for it.
void trustNotedCaCertificates();

// Points every service address (ServiceAddress) at host. Tests, benchmarks and fuzz targets that run
// against a service of their own set its host here.
void setServiceHost(const QString& host);

// Makes HTTPS requests trust the certificates of pemPath in addition to the system's roots.
// Certificate verification itself stays on. Returns false when pemPath is not a file of at most
// 1 MiB or holds no certificate.
bool trustCaCertificates(const QString& pemPath);

} // namespace Deployment

#endif // DEPLOYMENT_H
