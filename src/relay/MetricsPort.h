#pragma once
// The relay's metrics on an HTTP port of their own (cpp-httplib, on threads of its own): GET
// /metrics answers with the Prometheus text of RelayMetrics; anything else is 404.
#include <cstdint>
#include <memory>
#include <string>

namespace pawpath::relay {

class RelayMetrics;

class MetricsPort {
public:
    // Listens on `bind`:`port` (0: any free port); null with the reason when it cannot.
    static std::unique_ptr<MetricsPort> Open(const std::string& bind, std::uint16_t port, const RelayMetrics& metrics,
                                             std::string* error);
    ~MetricsPort();  // stops serving and joins its thread
    std::uint16_t Port() const;

private:
    struct Impl;
    explicit MetricsPort(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace pawpath::relay
