/*
 * Turns relay address text into either a checked host and port or a message saying what is wrong,
 * without any lookup or connection. The WebSocket check strips scheme and path, then hands the
 * rest to the HOST:PORT parser, so both forms share the same host and port rules.
 */
#include "platform/net/HostPort.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>

namespace pawpath::netio {

HostPort ParseHostPort(std::string_view text) {
    HostPort out;
    // The last colon splits, so "a:b:80" gives host "a:b", which the character check then refuses.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        out.error = "address \"" + std::string(text) + "\" has no port (expected HOST:PORT)";
        return out;
    }
    const std::string_view host = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The end check refuses trailing text: "80x" parses as 80 but stops at the x. An empty port or
    // one too big for unsigned sets ec.
    if (ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) {
        out.error = "port \"" + std::string(port) + "\" is not a number in 1..65535";
        return out;
    }
    // The unsigned char parameter matters: isalnum is undefined for negative char values.
    const bool hostOk = !host.empty() && host.size() <= 253 && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '.' || c == '-';
    });
    if (!hostOk) {
        out.error = "host \"" + std::string(host) + "\" is not a host name or IPv4 address";
        return out;
    }
    out.host = std::string(host);
    // Lossless, since the range check above has passed.
    out.port = static_cast<std::uint16_t>(value);
    return out;
}

bool IsWebSocketUrl(std::string_view text) { return text.starts_with("ws://") || text.starts_with("wss://"); }

std::string CheckWebSocketUrl(std::string_view text) {
    const std::string quoted = "\"" + std::string(text.substr(0, 120)) + "\"";
    if (!IsWebSocketUrl(text)) return "relay address " + quoted + " is not a ws:// or wss:// URL";
    const bool secure = text.starts_with("wss://");
    std::string_view rest = text.substr(secure ? 6 : 5);
    const auto slash = rest.find('/');
    const std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    const std::string_view authority = rest.substr(0, slash);
    const bool pathOk = path.size() <= 200 && std::all_of(path.begin(), path.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '/' || c == '.' || c == '_' || c == '-' || c == '~';
    });
    if (!pathOk) return "relay address " + quoted + " has a path of other than plain characters";
    // wss:// may leave the port out (443); ws:// names its port, as a relay of its own has one.
    const std::string withPort =
        secure && authority.find(':') == std::string_view::npos ? std::string(authority) + ":443" : std::string(authority);
    const HostPort hostPort = ParseHostPort(withPort);
    return hostPort.ok() ? std::string() : "relay address " + quoted + ": " + hostPort.error;
}

}  // namespace pawpath::netio
