/*
 * Creates a private CA and a server certificate signed by it with OpenSSL, and stores both with
 * their keys as PEM files. One entry point forges everything anew; the other reads the files back,
 * checks them and replaces only what no longer fits. Both lead through the same certificate
 * builder and the same write-then-rename helper. Failures travel up as null or false, with the
 * reason stored through the error pointer, which is written without a check and so must not be
 * null.
 */
#include "certificates.h"

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Standin {

namespace {

// The CA lives far longer than a server certificate, so the server certificate can be renewed
// several times while clients keep trusting the same CA file.
constexpr long caLifetimeDays = 3650;
constexpr long serverLifetimeDays = 825;

struct KeyFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree
{
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct ExtensionFree
{
    void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
};
struct FileClose
{
    void operator()(FILE* file) const { std::fclose(file); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

// Reports the oldest error in OpenSSL's queue, then empties the queue so that leftovers don't
// surface in a later message. With an empty queue, as after a plain file error, the text is what
// alone.
std::string openSslError(const std::string& what)
{
    const unsigned long code = ERR_get_error();
    char text[256] = {};
    if (code != 0)
        ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return code != 0 ? what + ": " + text : what;
}

Key newKey()
{
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_id(EVP_PKEY_EC, nullptr), EVP_PKEY_CTX_free);
    EVP_PKEY* key = nullptr;
    // The order matters: the curve can be chosen only after keygen_init, and keygen allocates the
    // key because the pointer starts out null. The raw pointer passes straight into Key, which
    // frees it.
    if (!context || EVP_PKEY_keygen_init(context.get()) <= 0 ||
        EVP_PKEY_CTX_set_ec_paramgen_curve_nid(context.get(), NID_X9_62_prime256v1) <= 0 ||
        EVP_PKEY_keygen(context.get(), &key) <= 0)
        return nullptr;
    return Key(key);
}

// A random serial keeps certificates issued by the same CA apart, as a reissue must not repeat an
// earlier serial. The number is written into the serial field the certificate already owns.
bool setRandomSerial(X509* certificate)
{
    std::unique_ptr<BIGNUM, decltype(&BN_free)> serial(BN_new(), BN_free);
    // 127 bits keep the serial positive in its DER form.
    return serial && BN_rand(serial.get(), 127, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1 &&
           BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(certificate)) != nullptr;
}

// The value uses OpenSSL's configuration syntax, so a leading "critical," sets the critical flag
// instead of being part of the content. The certificate takes a copy of the extension, which is
// why the local one is still freed here; -1 appends it after the earlier ones.
bool addExtension(X509* certificate, X509V3_CTX* context, int nid, const std::string& value)
{
    std::unique_ptr<X509_EXTENSION, ExtensionFree> extension(
        X509V3_EXT_conf_nid(nullptr, context, nid, value.c_str()));
    return extension && X509_add_ext(certificate, extension.get(), -1) == 1;
}

// A certificate for key with subject commonName, signed by issuerKey; the issuer is the certificate
// itself when issuer is null.
Certificate newCertificate(EVP_PKEY* key, const std::string& commonName, long lifetimeDays, X509* issuer,
                           EVP_PKEY* issuerKey, const std::vector<std::pair<int, std::string>>& extensions)
{
    Certificate certificate(X509_new());
    // X.509 counts versions from zero, so 2 means version 3, the one that allows extensions.
    if (!certificate || X509_set_version(certificate.get(), 2) != 1 || !setRandomSerial(certificate.get()))
        return nullptr;
    // Backdated a day, so that a clock a little behind still accepts it.
    if (!X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -24L * 3600) ||
        !X509_gmtime_adj(X509_getm_notAfter(certificate.get()), lifetimeDays * 24L * 3600))
        return nullptr;
    // This is the certificate's own name object, edited in place and not to be freed. OpenSSL
    // limits a common name to 64 characters, so a longer one fails here.
    X509_NAME* name = X509_get_subject_name(certificate.get());
    if (X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>("Quenfold"), -1, -1, 0) != 1 ||
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1,
                                   0) != 1)
        return nullptr;
    // For a self-signed certificate the signer is the object under construction, so its subject
    // must be complete before it is copied as the issuer name.
    X509* signer = issuer ? issuer : certificate.get();
    if (X509_set_issuer_name(certificate.get(), X509_get_subject_name(signer)) != 1 ||
        X509_set_pubkey(certificate.get(), key) != 1)
        return nullptr;
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The context tells extension values where to look: "hash" is computed from the new
    // certificate's public key, which therefore has to be set already, and "keyid" copies the
    // signer's subject key identifier.
    X509V3_set_ctx(&context, signer, certificate.get(), nullptr, nullptr, 0);
    for (const auto& [nid, value] : extensions) {
        if (!addExtension(certificate.get(), &context, nid, value))
            return nullptr;
    }
    // Signing comes last because the signature covers all the fields above; changing one
    // afterwards would invalidate it. Success returns the signature's length, hence the test
    // against zero.
    if (X509_sign(certificate.get(), issuerKey, EVP_sha256()) <= 0)
        return nullptr;
    return certificate;
}

// Passing no issuer and the same key twice makes the certificate self-signed. With pathlen:0 it
// may sign server certificates but no further CAs. Its subject key identifier is needed later, as
// server certificates refer to it.
Certificate newCaCertificate(EVP_PKEY* key, const std::string& caName)
{
    return newCertificate(key, caName, caLifetimeDays, nullptr, key,
                          {{NID_basic_constraints, "critical,CA:TRUE,pathlen:0"},
                           {NID_key_usage, "critical,keyCertSign,cRLSign"},
                           {NID_subject_key_identifier, "hash"}});
}

Certificate newServerCertificate(EVP_PKEY* key, X509* ca, EVP_PKEY* caKey,
                                 const std::vector<std::string>& ipAddresses)
{
    std::string alternativeNames;
    for (const std::string& address : ipAddresses)
        alternativeNames += (alternativeNames.empty() ? "IP:" : ",IP:") + address;
    return newCertificate(key, ipAddresses.empty() ? std::string("localhost") : ipAddresses.front(),
                          serverLifetimeDays, ca, caKey,
                          {{NID_basic_constraints, "critical,CA:FALSE"},
                           {NID_key_usage, "critical,digitalSignature,keyEncipherment"},
                           {NID_ext_key_usage, "serverAuth"},
                           {NID_subject_key_identifier, "hash"},
                           {NID_authority_key_identifier, "keyid"},
                           {NID_subject_alt_name, alternativeNames}});
}

// Writes through a temporary file that is renamed over path, so a reader never sees half a file.
template <typename Write>
bool writeFileAtomically(const std::string& path, mode_t mode, Write write, std::string* error)
{
    // The temporary file sits next to its target, so the rename stays within one file system and
    // replaces the target in one step.
    const std::string temporary = path + ".tmp";
    ::unlink(temporary.c_str());
    // The mode applies only to a file that open creates. Removing a leftover first and insisting
    // on O_EXCL ensures that a key never inherits the wider permissions of an older file.
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor < 0) {
        *error = "cannot create " + temporary + ": " + std::strerror(errno);
        return false;
    }
    // On success the FILE owns the descriptor and closes it; after a failed fdopen it still has to
    // be closed by hand.
    std::unique_ptr<FILE, FileClose> file(::fdopen(descriptor, "w"));
    if (!file) {
        ::close(descriptor);
        *error = "cannot open " + temporary;
        return false;
    }
    // Data goes from the FILE buffer to the kernel and then to disk before the rename, so a crash
    // shouldn't leave path naming an empty or partial file.
    const bool written = write(file.get()) && std::fflush(file.get()) == 0 && ::fsync(descriptor) == 0;
    file.reset();
    // On any failure the temporary file is dropped and whatever stood at path before remains as it
    // was.
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        *error = openSslError("cannot write " + path);
        return false;
    }
    return true;
}

bool writeCertificate(const std::string& path, X509* certificate, std::string* error)
{
    return writeFileAtomically(
        path, 0644, [certificate](FILE* file) { return PEM_write_X509(file, certificate) == 1; }, error);
}

bool writeKey(const std::string& path, EVP_PKEY* key, std::string* error)
{
    // No cipher or passphrase is given, so the key is stored unencrypted and the 0600 mode is what
    // restricts reading it.
    return writeFileAtomically(
        path, 0600,
        [key](FILE* file) {
            return PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        },
        error);
}

// A missing file and one that doesn't parse both give null, so callers treat them alike.
Certificate readCertificate(const std::string& path)
{
    std::unique_ptr<FILE, FileClose> file(std::fopen(path.c_str(), "r"));
    return Certificate(file ? PEM_read_X509(file.get(), nullptr, nullptr, nullptr) : nullptr);
}

Key readKey(const std::string& path)
{
    std::unique_ptr<FILE, FileClose> file(std::fopen(path.c_str(), "r"));
    return Key(file ? PEM_read_PrivateKey(file.get(), nullptr, nullptr, nullptr) : nullptr);
}

bool inDate(X509* certificate)
{
    // Only the end of validity is examined. An unreadable time makes the comparison return 0,
    // which counts as expired.
    return X509_cmp_current_time(X509_get0_notAfter(certificate)) > 0;
}

bool createFolder(const std::string& dir, std::string* error)
{
    // The error_code overload reports failure without throwing; a folder that already exists is
    // not an error.
    std::error_code code;
    std::filesystem::create_directories(dir, code);
    if (code) {
        *error = "cannot create " + dir + ": " + code.message();
        return false;
    }
    return true;
}

// Each issue makes a new key as well. If the key is written but the certificate is not, the two
// files no longer match, which serverCertificateFits notices on the next run, leading to a new
// pair.
bool issueServerCertificate(const CertificateFiles& files, X509* ca, EVP_PKEY* caKey,
                            const std::vector<std::string>& ipAddresses, std::string* error)
{
    const Key key = newKey();
    const Certificate certificate = key ? newServerCertificate(key.get(), ca, caKey, ipAddresses) : nullptr;
    if (!certificate) {
        *error = openSslError("cannot forge the server certificate");
        return false;
    }
    return writeKey(files.serverKey, key.get(), error) &&
           writeCertificate(files.serverCertificate, certificate.get(), error);
}

bool serverCertificateFits(const CertificateFiles& files, X509* ca,
                           const std::vector<std::string>& ipAddresses)
{
    const Certificate certificate = readCertificate(files.serverCertificate);
    const Key key = readKey(files.serverKey);
    // The key must belong to the certificate, and the signature must verify with this CA's public
    // key; a server certificate left over from a replaced CA fails here.
    if (!certificate || !key || !inDate(certificate.get()) ||
        X509_check_private_key(certificate.get(), key.get()) != 1 ||
        X509_verify(certificate.get(), X509_get0_pubkey(ca)) != 1)
        return false;
    for (const std::string& address : ipAddresses) {
        if (X509_check_ip_asc(certificate.get(), address.c_str(), 0) != 1)
            return false;
    }
    return true;
}

} // namespace

CertificateFiles CertificateFiles::in(const std::string& dir)
{
    return {dir + "/ca.pem", dir + "/ca.key", dir + "/server.pem", dir + "/server.key"};
}

bool forgeCertificates(const std::string& dir, const std::string& caName,
                       const std::vector<std::string>& ipAddresses, std::string* error)
{
    if (!createFolder(dir, error))
        return false;
    const CertificateFiles files = CertificateFiles::in(dir);
    const Key caKey = newKey();
    const Certificate ca = caKey ? newCaCertificate(caKey.get(), caName) : nullptr;
    if (!ca) {
        *error = openSslError("cannot forge the CA");
        return false;
    }
    // Each step runs only if the one before succeeded. Stopping between the CA key and its
    // certificate leaves a mismatched pair, which ensureCertificates answers by forging everything
    // again.
    return writeKey(files.caKey, caKey.get(), error) &&
           writeCertificate(files.caCertificate, ca.get(), error) &&
           issueServerCertificate(files, ca.get(), caKey.get(), ipAddresses, error);
}

bool ensureCertificates(const std::string& dir, const std::string& caName,
                        const std::vector<std::string>& ipAddresses, std::string* error)
{
    const CertificateFiles files = CertificateFiles::in(dir);
    const Certificate ca = readCertificate(files.caCertificate);
    const Key caKey = readKey(files.caKey);
    // The name of an existing CA is not compared with caName, so changing caName alone keeps the
    // old CA. Forging here replaces the CA, and clients must then load the new ca.pem.
    if (!ca || !caKey || !inDate(ca.get()) || X509_check_private_key(ca.get(), caKey.get()) != 1)
        return forgeCertificates(dir, caName, ipAddresses, error);
    if (serverCertificateFits(files, ca.get(), ipAddresses))
        return true;
    // Only the server pair is rewritten; clients that trust the present CA need no change.
    return issueServerCertificate(files, ca.get(), caKey.get(), ipAddresses, error);
}

} // namespace Standin
