#pragma once
// The command line of pawpath-relay, parsed purely: the configuration or what is wrong.
#include <string>
#include <vector>

#include "relay/RelayServer.h"

namespace pawpath::relay {

struct RelayOptions {
    RelayConfig config;
    bool help = false;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

RelayOptions ParseRelayOptions(const std::vector<std::string>& args);
std::string RelayUsage();

}  // namespace pawpath::relay
