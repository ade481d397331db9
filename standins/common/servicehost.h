#ifndef STANDIN_SERVICEHOST_H
#define STANDIN_SERVICEHOST_H

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Standin {

// One request as a host received it.
struct HttpRequest
{
    std::string method;      // "POST", "GET", ...
    unsigned short port = 0; // the port it arrived on
    std::string path;        // percent-decoded
    std::string rawQuery;    // exactly as sent, still percent-encoded, without "?"
    std::vector<std::pair<std::string, std::string>> query;   // decoded ("+" reads as a space), by key
    std::vector<std::pair<std::string, std::string>> headers; // names in lower case, in order
    std::string body;

    bool hasQueryValue(const std::string& key) const;
    // The first value of key, empty when missing.
    std::string queryValue(const std::string& key) const;
};

struct HttpReply
{
    int status = 404;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers; // extra headers, such as "Allow"
    // When set, the body is sent in chunks of unknown total length instead of body: each chunk
    // from stream, until stream returns false, which drops the connection with the body unfinished.
    // Sending also ends when the client goes away.
    std::function<bool(std::string& chunk)> stream;
    // With stream: the body's length, declared in a Content-Length header instead of chunks; a
    // stream that ends short of it drops the connection with the body cut.
    std::optional<std::size_t> streamLength;
};

using HttpHandler = std::function<HttpReply(const HttpRequest&)>;

// Serves one host address on the service's three ports, each in a thread of its own: plain HTTP
// on servicePort and sitePort, HTTPS on securePort. Every request of every port goes to the
// handler, which runs on the servers' worker threads and so must be thread-safe. Request bodies
// are refused above maxBodyBytes: the service's requests carry none.
class ServiceHost
{
public:
    static constexpr unsigned short servicePort = 8889;
    static constexpr unsigned short securePort = 8443;
    static constexpr unsigned short sitePort = 8888;
    static constexpr std::size_t maxBodyBytes = 64 * 1024;

    ServiceHost(std::string host, std::string certificateFile, std::string keyFile, HttpHandler handler);
    ~ServiceHost();

    ServiceHost(const ServiceHost&) = delete;
    ServiceHost& operator=(const ServiceHost&) = delete;

    // Binds all three ports on the host address only and starts serving. Returns false, serving
    // nothing, when a port cannot be bound or the certificate cannot be loaded; error says why.
    bool start(std::string* error = nullptr);
    // Stops serving and joins the server threads; safe to call more than once.
    void stop();
    bool isListening() const;
    const std::string& host() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace Standin

#endif // STANDIN_SERVICEHOST_H
