#pragma once
// The command line of pawpath-relay, parsed purely: the configuration or what is wrong.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "relay/RelayServer.h"

namespace pawpath::relay {

struct RelayOptions {
    RelayConfig config;
    std::optional<std::uint16_t> metricsPort;  // serve the metrics on this TCP port (on `bind`)
    bool help = false;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

RelayOptions ParseRelayOptions(const std::vector<std::string>& args);
std::string RelayUsage();

}  // namespace pawpath::relay
