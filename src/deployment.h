#ifndef DEPLOYMENT_H
#define DEPLOYMENT_H

#include <QString>

// Reads the deployment settings (service host, official site, extra CA certificates) from an INI
// file. Missing file or keys keep the compiled-in defaults, which point at the local stand-in
// service.
namespace Deployment {

// Reads group "Deployment" of iniPath into GlobalVariable and trusts the certificates named by
// "caCertificates" (a relative path is taken from the working directory).
void load(const QString& iniPath);

// Makes HTTPS requests trust the certificates of pemPath in addition to the system's roots.
// Certificate verification itself stays on. Returns false when the file holds no certificate.
bool trustCaCertificates(const QString& pemPath);

} // namespace Deployment

#endif // DEPLOYMENT_H
