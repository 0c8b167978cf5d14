// pawpath-relay: pairs two friends by room name and forwards their battle messages.
// Room events go to standard output, one line each; errors to standard error.
#include <csignal>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "relay/MetricsPort.h"
#include "relay/RelayMetrics.h"
#include "relay/RelayOptions.h"
#include "relay/RelayServer.h"

namespace {

// The only thing the signal handler touches: a store to a lock-free atomic is allowed there,
// printing or locking is not.
std::atomic<bool> gStop{false};

extern "C" void OnSignal(int) { gStop.store(true); }

// The stamp is in UTC; the flush sends each line out at once even when standard output is a pipe
// or a file.
void PrintLine(std::string_view text) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::gmtime(&now));
    std::cout << stamp << ' ' << text << '\n' << std::flush;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace pawpath::relay;
    const RelayOptions options = ParseRelayOptions({argv + 1, argv + argc});
    // Help wins over a bad option. A command-line error returns 2, a server or metrics port that
    // cannot be opened 1.
    if (options.help) {
        std::cout << RelayUsage();
        return 0;
    }
    if (!options.ok()) {
        std::cerr << "pawpath-relay: " << options.error << " (see pawpath-relay --help)\n";
        return 2;
    }
    std::string error;
    // Declared before the server and the metrics port, which are handed its address or a
    // reference, so that it is destroyed after both.
    RelayMetrics metrics;
    RelayConfig config = options.config;
    if (options.metricsPort) config.watcher = &metrics;
    auto server = RelayServer::Open(config, PrintLine, &error);
    if (!server) {
        std::cerr << "pawpath-relay: " << error << '\n';
        return 1;
    }
    std::unique_ptr<MetricsPort> metricsPort;
    if (options.metricsPort) {
        metricsPort = MetricsPort::Open(config.bind, *options.metricsPort, metrics, &error);
        if (!metricsPort) {
            std::cerr << "pawpath-relay: " << error << '\n';
            return 1;
        }
        server->ObserveTurns([&metrics](double seconds, std::uint64_t count) { metrics.Latency(seconds, count); });
    }
    // Installed only once the ports are open: until then Ctrl-C ends the process in the default
    // way. SIGPIPE is ignored so that a write to a closed connection returns an error instead of
    // killing the relay.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);
    PrintLine("listening on " + options.config.bind + ":" + std::to_string(server->Port()) + ", at most " +
              std::to_string(options.config.settings.maxRooms) + " rooms" +
              (server->WsPort() ? std::string(", WebSocket (") + (server->WsSecure() ? "wss" : "ws") + ") on " +
                                      options.config.bind + ":" + std::to_string(*server->WsPort())
                                : std::string()) +
              (metricsPort ? ", metrics on http://" + config.bind + ":" + std::to_string(metricsPort->Port()) + "/metrics"
                           : std::string()));
    server->Run(gStop);
    PrintLine("stopped with " + std::to_string(server->Rooms().Rooms()) + " rooms open");
    return 0;
}
