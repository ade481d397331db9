#ifndef STANDIN_CERTIFICATES_H
#define STANDIN_CERTIFICATES_H

#include <string>
#include <vector>

namespace Standin {

// The PEM files of a private CA and of one server certificate it signed, all in one folder.
struct CertificateFiles
{
    std::string caCertificate;     // <dir>/ca.pem, the file a client trusts
    std::string caKey;             // <dir>/ca.key
    std::string serverCertificate; // <dir>/server.pem
    std::string serverKey;         // <dir>/server.key

    static CertificateFiles in(const std::string& dir);
};

// Forges a new CA named caName and a server certificate signed by it whose subjectAltName lists
// every address of ipAddresses, and writes all four files into dir (created when missing). Each
// file is written to a temporary name and renamed, keys readable by the owner only. On failure
// returns false with the reason in error.
bool forgeCertificates(const std::string& dir, const std::string& caName,
                       const std::vector<std::string>& ipAddresses, std::string* error);

// Keeps the files of dir when the server certificate still covers ipAddresses, is in date and was
// signed by the CA of dir; issues a new server certificate from that CA when it does not; forges
// everything when dir holds no usable CA.
bool ensureCertificates(const std::string& dir, const std::string& caName,
                        const std::vector<std::string>& ipAddresses, std::string* error);

} // namespace Standin

#endif // STANDIN_CERTIFICATES_H
