/*
 * Serves the metrics over HTTP on threads apart from the caller's. Open sets the server up and
 * binds the port before it starts the listening thread, and the destructor stops the server and
 * joins that thread. The request handler keeps a reference to the RelayMetrics, which therefore
 * has to outlive the port.
 */
#include "relay/MetricsPort.h"

#include <httplib.h>

#include <thread>

#include "relay/RelayMetrics.h"

namespace pawpath::relay {

// The listening thread holds a pointer to server, so an Impl stays at one heap address while its
// ownership moves from Open to the MetricsPort.
struct MetricsPort::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

MetricsPort::MetricsPort(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

MetricsPort::~MetricsPort() {
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

std::uint16_t MetricsPort::Port() const { return static_cast<std::uint16_t>(impl_->port); }

std::unique_ptr<MetricsPort> MetricsPort::Open(const std::string& bind, std::uint16_t port,
                                               const RelayMetrics& metrics, std::string* error) {
    auto impl = std::make_unique<Impl>();
    httplib::Server& server = impl->server;
    // A scraper asks a few times a minute: two threads, small requests, short waits.
    server.new_task_queue = [] { return new httplib::ThreadPool(2); };
    server.set_payload_max_length(4096);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    server.set_keep_alive_max_count(10);
    server.Get("/metrics", [&metrics](const httplib::Request&, httplib::Response& response) {
        response.set_content(metrics.Render(), "text/plain; version=0.0.4; charset=utf-8");
    });
    // bind_to_any_port returns the port it picked, bind_to_port only whether it worked, so there
    // the number asked for is kept. Binding here and not on the thread lets Open report a failure
    // to its caller.
    impl->port = port == 0 ? server.bind_to_any_port(bind) : (server.bind_to_port(bind, port) ? port : -1);
    if (impl->port <= 0) {
        if (error)
            *error = "cannot serve metrics on " + bind + ":" + std::to_string(port) +
                     " (the port is in use, or the address is not this machine's)";
        return nullptr;
    }
    impl->thread = std::thread([s = &impl->server] { s->listen_after_bind(); });
    // std::make_unique cannot reach the private constructor.
    return std::unique_ptr<MetricsPort>(new MetricsPort(std::move(impl)));
}

}  // namespace pawpath::relay
