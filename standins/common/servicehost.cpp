/*
 * Runs one httplib server per port, each with its own accept thread, and passes their requests to
 * a single shared handler. A request is converted to the library-free HttpRequest, and the
 * returned HttpReply is mapped back to a fixed body, a stream of known length or a chunked stream.
 * Starting binds every port before any thread runs and undoes everything if one fails; stopping
 * ends all loops and joins them. No lock guards the listener list or the listening flag, so start,
 * stop and isListening need to be called from one thread at a time.
 */
#include "servicehost.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>
#ifndef _WIN32
#include <sys/socket.h>
#endif

namespace Standin {

namespace {

// One port: the server and the thread that runs its accept loop.
struct Listener
{
    unsigned short port = 0;
    std::unique_ptr<httplib::Server> server;
    // Has to be joined before the Listener is destroyed, since destroying a joinable std::thread
    // terminates the program.
    std::thread thread;
};

std::string lowerCase(std::string text)
{
    // std::tolower is undefined for negative values, so characters pass through unsigned char
    // first.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

HttpRequest toHttpRequest(const httplib::Request& request, unsigned short port)
{
    HttpRequest result;
    result.method = request.method;
    result.port = port;
    result.path = request.path;
    // The query is cut from the undecoded target, because path has lost it: "/a?x=1%202" gives
    // rawQuery "x=1%202", while the parsed query holds "1 2".
    const std::string::size_type mark = request.target.find('?');
    if (mark != std::string::npos)
        result.rawQuery = request.target.substr(mark + 1);
    // Only the URL's query: the server also folds a form body into request.params.
    httplib::Params query;
    httplib::detail::parse_query_text(result.rawQuery, query);
    result.query.assign(query.begin(), query.end());
    for (const auto& [name, value] : request.headers) {
        // The server adds these itself; they were not sent.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT")
            continue;
        result.headers.emplace_back(lowerCase(name), value);
    }
    result.body = request.body;
    return result;
}

#ifndef _WIN32
// SO_REUSEADDR alone: the library's default also sets SO_REUSEPORT, which would let a second
// host bind the same address and port unnoticed. On Windows its default binds exclusively.
void reuseAddressOnly(socket_t socket)
{
    const int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}
#endif

} // namespace

bool HttpRequest::hasQueryValue(const std::string& key) const
{
    return std::any_of(query.begin(), query.end(), [&key](const auto& item) { return item.first == key; });
}

std::string HttpRequest::queryValue(const std::string& key) const
{
    const auto found =
        std::find_if(query.begin(), query.end(), [&key](const auto& item) { return item.first == key; });
    return found == query.end() ? std::string() : found->second;
}

struct ServiceHost::Private
{
    std::string host;
    std::string certificateFile;
    std::string keyFile;
    HttpHandler handler;
    std::vector<Listener> listeners;
    bool listening = false;

    std::unique_ptr<httplib::Server> newServer(unsigned short port) const;
    void stopListeners();
};

// The certificate and key are loaded while the SSL server is constructed. A failure doesn't throw
// but shows up in is_valid(), which start() checks.
std::unique_ptr<httplib::Server> ServiceHost::Private::newServer(unsigned short port) const
{
    std::unique_ptr<httplib::Server> server;
    if (port == securePort)
        server = std::make_unique<httplib::SSLServer>(certificateFile.c_str(), keyFile.c_str());
    else
        server = std::make_unique<httplib::Server>();
#ifndef _WIN32
    server->set_socket_options(reuseAddressOnly);
#endif
    server->set_payload_max_length(maxBodyBytes);
    // The routes hold a reference to the handler inside Private, not a copy. It stays valid
    // because the servers belong to the same Private and their threads are joined before it goes
    // away.
    const HttpHandler& handle = handler;
    const auto dispatch = [&handle, port](const httplib::Request& request, httplib::Response& response) {
        const HttpReply reply = handle(toHttpRequest(request, port));
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            response.set_header(name.c_str(), value);
        const char* contentType = reply.contentType.empty() ? "text/plain" : reply.contentType.c_str();
        // A stream takes precedence: when it is set, reply.body is ignored.
        if (!reply.stream) {
            response.set_content(reply.body, contentType);
            return;
        }
        // The library calls the provider after this function has returned and reply is gone, so
        // the stream function is captured by value. Each call fetches and sends one chunk; false
        // from the stream or the sink aborts the transfer.
        const auto provide = [stream = reply.stream](std::size_t, httplib::DataSink& sink) {
            std::string chunk;
            return stream(chunk) && sink.write(chunk.data(), chunk.size());
        };
        // The library keeps calling until the declared length has been sent. Neither the offset
        // nor the remaining length reaches the stream, which must track its own position.
        if (reply.streamLength) {
            response.set_content_provider(
                *reply.streamLength, contentType,
                [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    return provide(offset, sink);
                });
            return;
        }
        response.set_chunked_content_provider(contentType, provide);
    };
    // The pattern matches every path, leaving routing and "not found" answers to the handler. The
    // library also serves HEAD through the Get route.
    const char* everything = ".*";
    server->Get(everything, dispatch);
    server->Post(everything, dispatch);
    server->Put(everything, dispatch);
    server->Patch(everything, dispatch);
    server->Delete(everything, dispatch);
    server->Options(everything, dispatch);
    return server;
}

void ServiceHost::Private::stopListeners()
{
    // All servers are told to stop before any is joined, so they wind down side by side. Only then
    // are they destroyed. With an empty list this does nothing, which lets the destructor follow
    // an explicit stop().
    for (Listener& listener : listeners)
        listener.server->stop();
    for (Listener& listener : listeners) {
        if (listener.thread.joinable())
            listener.thread.join();
    }
    listeners.clear();
    listening = false;
}

ServiceHost::ServiceHost(std::string host, std::string certificateFile, std::string keyFile,
                         HttpHandler handler)
    : d(std::make_unique<Private>())
{
    d->host = std::move(host);
    d->certificateFile = std::move(certificateFile);
    d->keyFile = std::move(keyFile);
    d->handler = std::move(handler);
}

ServiceHost::~ServiceHost()
{
    stop();
}

bool ServiceHost::start(std::string* error)
{
    if (d->listening)
        return true;
    std::string reason;
    // Binding happens on the calling thread, so a port in use is reported by start() itself. The
    // listener that failed never enters the list and has no thread to join.
    for (const unsigned short port : {servicePort, securePort, sitePort}) {
        Listener listener;
        listener.port = port;
        listener.server = d->newServer(port);
        if (!listener.server->is_valid()) {
            reason = "cannot load the certificate " + d->certificateFile + " or its key " + d->keyFile;
            break;
        }
        if (!listener.server->bind_to_port(d->host, port)) {
            reason = "cannot listen on " + d->host + ":" + std::to_string(port);
            break;
        }
        d->listeners.push_back(std::move(listener));
    }
    for (Listener& listener : d->listeners) {
        // The thread captures the heap-allocated server, whose address doesn't depend on where the
        // Listener is stored.
        httplib::Server* server = listener.server.get();
        listener.thread = std::thread([server] { server->listen_after_bind(); });
    }
    // stop() only reaches a server whose accept loop has begun (it is also the only way to close
    // a bound socket); wait for that, so that no loop or socket outlives stop().
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // One deadline of ten seconds is shared by all the listeners.
    for (Listener& listener : d->listeners) {
        while (!listener.server->is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // If 8443 is taken, 8889 is already bound and its loop was started above just so that it can
    // be closed here.
    if (!reason.empty()) {
        d->stopListeners();
        if (error)
            *error = reason;
        return false;
    }
    d->listening = true;
    return true;
}

// Must not be called from within the handler: the accept thread waits for its workers to finish,
// so the join would wait for the very request that is calling.
void ServiceHost::stop()
{
    d->stopListeners();
}

bool ServiceHost::isListening() const
{
    return d->listening;
}

const std::string& ServiceHost::host() const
{
    return d->host;
}

} // namespace Standin
