/*
 * Turns the command line's words into RelayOptions and holds the help text. The parser walks the
 * words once, taking each option but --help together with the word after it, and stops at the
 * first fault with a message in `error`. Callers must look at `error` before using the rest, since
 * a refused value can leave a zero or the bad text in its field. Rules that span several options
 * are checked after the walk, so the options may come in any order.
 */
#include "relay/RelayOptions.h"

#include <charconv>
#include <cmath>

#include "platform/net/Enet.h"

namespace pawpath::relay {
namespace {

// The whole text must be one decimal number in low..high. from_chars skips no spaces and takes no
// plus sign, and the test of `end` refuses anything left over, so "", " 80", "+80" and "80x" all
// fail. `out` is written only on success.
bool ParseInt(const std::string& text, long low, long high, long& out) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
    out = value;
    return true;
}

// strtod accepts more than ParseInt does: leading spaces and exponents pass, so "1e2" is 100. It
// also reads "inf" and "nan"; isfinite is needed for the latter, since a NaN is neither below low
// nor above high.
bool ParseSeconds(const std::string& text, double low, double high, double& out) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Empty text needs its own test: strtod then reads nothing, and `end` equals the end of the
    // text as it would after a full read.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || value < low || value > high)
        return false;
    out = value;
    return true;
}

}  // namespace

// The ranges stand here and again in ParseRelayOptions, and the defaults are plain text too, so a
// change to either has to be made in both places.
std::string RelayUsage() {
    return "usage: pawpath-relay [options]\n"
           "\n"
           "Pairs two Pawpath players who name the same room and forwards their battle messages.\n"
           "Room events go to standard output, one line each; errors to standard error. Keeps no\n"
           "files. SIGINT or SIGTERM stops it.\n"
           "\n"
           "Options:\n"
           "  --port N             UDP port to listen on, 0..65535 (default 7777; 0 picks a free one)\n"
           "  --bind ADDRESS       dotted IPv4 address to listen on (default 127.0.0.1; 0.0.0.0 for\n"
           "                       every interface, so phones on the network can reach it)\n"
           "  --ws-port N          also take WebSocket players (browsers) on this TCP port, 0..65535\n"
           "                       (default: off; 0 picks a free one)\n"
           "  --tls-cert FILE      with --tls-key: the WebSocket port speaks wss with this PEM\n"
           "                       certificate (chain), as a page served over https needs\n"
           "  --tls-key FILE       the certificate's PEM private key\n"
           "  --metrics-port N     serve the relay's metrics in the Prometheus text format on this TCP\n"
           "                       port, at /metrics, 0..65535 (default: off; 0 picks a free one)\n"
           "  --max-rooms N        rooms held at once, 1..2000 (default 1000)\n"
           "  --hello-timeout S    seconds a new connection has to name its room, 0.1..86400\n"
           "                       (default 5)\n"
           "  --wait-timeout S     seconds a player may wait alone for a friend, 0.1..86400\n"
           "                       (default 900)\n"
           "  --idle-timeout S     seconds a paired room may stay silent, 0.1..86400 (default 120)\n"
           "  --max-rate N         messages per second per client, 1..100000 (default 30, bursts of\n"
           "                       twice that)\n"
           "  --host-silence S     seconds a player waiting alone may say nothing, 0.1..86400; the\n"
           "                       game says it is still there every 10 s (default 30)\n"
           "  --address-peers N    connections at once from one IP address, 1..4095 (default 32)\n"
           "  --address-rooms N    rooms open at once from one IP address, 1..2000 (default 16)\n"
           "  --address-joins N    room joins a minute from one IP address, 1..100000 (default 30,\n"
           "                       bursts of as many): a room's secret cannot be guessed quickly\n"
           "  --help               this text\n"
           "\n"
           "Exit status: 0 stopped by a signal, 1 the address, a port or the certificate could not be\n"
           "used, 2 a bad option.\n";
}

// The walk starts at index 0, so `args` must not include the program's name. An option given twice
// keeps its last value.
RelayOptions ParseRelayOptions(const std::vector<std::string>& args) {
    RelayOptions out;
    RelaySettings& s = out.config.settings;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Comes before the test for a value because --help takes none. The walk goes on after it,
        // so "--help --port x" sets both help and error.
        if (arg == "--help") {
            out.help = true;
            continue;
        }
        // The last word has no value after it. The name has not been looked up yet, so a known
        // option without its value and an unknown one share a message.
        if (i + 1 >= args.size()) {
            out.error = arg.rfind("--", 0) == 0 ? "option " + arg + " needs a value or is unknown"
                                                : "unexpected argument \"" + arg + "\"";
            return out;
        }
        // The next word is taken whatever it looks like: in "--port --help" the port's value is
        // "--help", which is then refused as a number.
        const std::string& value = args[++i];
        long n = 0;
        double seconds = 0;
        if (arg == "--port") {
            if (!ParseInt(value, 0, 65535, n)) out.error = "--port must be 0..65535, not \"" + value + "\"";
            out.config.port = static_cast<std::uint16_t>(n);
        } else if (arg == "--bind") {
            ENetAddress address{};
            // The parsed address is used only for this check; the config keeps the text.
            if (!netio::NumericAddress(value, 0, address))
                out.error = "--bind needs a dotted IPv4 address such as 127.0.0.1 or 0.0.0.0, not \"" + value + "\"";
            out.config.bind = value;
        } else if (arg == "--ws-port") {
            if (!ParseInt(value, 0, 65535, n)) out.error = "--ws-port must be 0..65535, not \"" + value + "\"";
            out.config.wsPort = static_cast<std::uint16_t>(n);
        } else if (arg == "--metrics-port") {
            if (!ParseInt(value, 0, 65535, n)) out.error = "--metrics-port must be 0..65535, not \"" + value + "\"";
            out.metricsPort = static_cast<std::uint16_t>(n);
        } else if (arg == "--tls-cert" || arg == "--tls-key") {
            // An empty name would look like an option that was not given in the checks after the
            // loop, so it is refused here.
            if (value.empty()) out.error = arg + " needs a file name";
            (arg == "--tls-cert" ? out.config.tlsCert : out.config.tlsKey) = value;
        } else if (arg == "--max-rooms") {
            if (!ParseInt(value, 1, 2000, n)) out.error = "--max-rooms must be 1..2000, not \"" + value + "\"";
            s.maxRooms = static_cast<int>(n);
        } else if (arg == "--hello-timeout" || arg == "--wait-timeout" || arg == "--idle-timeout" ||
                   arg == "--host-silence") {
            // The four options share one range. In the assignment below, the last arm takes
            // whatever the others do not name, so a fifth option added to the condition needs an
            // arm of its own.
            if (!ParseSeconds(value, 0.1, 86400, seconds))
                out.error = arg + " must be seconds in 0.1..86400, not \"" + value + "\"";
            (arg == "--hello-timeout"  ? s.helloTimeout
             : arg == "--wait-timeout" ? s.waitTimeout
             : arg == "--idle-timeout" ? s.idleTimeout
                                       : s.hostSilence) = seconds;
        } else if (arg == "--address-peers" || arg == "--address-rooms" || arg == "--address-joins") {
            // The bound serves both the test and the message, so they agree: "--address-peers
            // 5000" is told 1..4095.
            const long high = arg == "--address-peers" ? 4095 : arg == "--address-rooms" ? 2000 : 100000;
            if (!ParseInt(value, 1, high, n))
                out.error = arg + " must be 1.." + std::to_string(high) + ", not \"" + value + "\"";
            if (arg == "--address-peers") s.perAddress.peers = static_cast<int>(n);
            else if (arg == "--address-rooms") s.perAddress.rooms = static_cast<int>(n);
            else s.perAddress.joinsPerMinute = static_cast<double>(n);
        } else if (arg == "--max-rate") {
            if (!ParseInt(value, 1, 100000, n)) out.error = "--max-rate must be 1..100000, not \"" + value + "\"";
            // The burst follows the rate, so both are set together: 50 gives 50 messages a second
            // and bursts of 100.
            s.messagesPerSecond = static_cast<double>(n);
            s.messageBurst = 2.0 * static_cast<double>(n);
        } else {
            out.error = "unknown option " + arg;
        }
        // One exit for all the branches above; without it a later fault could overwrite the first
        // message.
        if (!out.error.empty()) return out;
    }
    // True when just one of the two is given: a certificate alone compares false with true. Past
    // this test both are set or neither is, so the next one needs to look at the certificate only.
    if (out.config.tlsCert.empty() != out.config.tlsKey.empty())
        out.error = "--tls-cert and --tls-key go together";
    else if (!out.config.tlsCert.empty() && !out.config.wsPort)
        out.error = "--tls-cert and --tls-key need --ws-port (they secure the WebSocket port)";
    return out;
}

}  // namespace pawpath::relay
