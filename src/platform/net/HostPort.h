#pragma once
// The relay's address as the player or the command line gives it. Plain text work: no ENet here,
// so the browser build, which has no ENet, checks addresses the same way.
#include <cstdint>
#include <string>
#include <string_view>

namespace pawpath::netio {

// A "HOST:PORT" address split and checked: a port of 1..65535 and a host of letters, digits, dots,
// dashes (a name or a dotted IPv4 address). Empty error on success.
struct HostPort {
    std::string host;
    std::uint16_t port = 0;
    std::string error;
    bool ok() const { return error.empty(); }
};
HostPort ParseHostPort(std::string_view text);

// A WebSocket relay address as a page uses it: "ws://HOST:PORT" or "wss://HOST[:PORT]", then an
// optional path of plain characters (letters, digits and "/._-~"). Empty when it is one, else what
// is wrong with it.
std::string CheckWebSocketUrl(std::string_view text);
bool IsWebSocketUrl(std::string_view text);  // starts with ws:// or wss://

}  // namespace pawpath::netio
