/*
 * Splits address text into host and port, checks the port first and then the host, and fills those
 * fields only once both have passed; the first failure returns with just the error set.
 */
#include "platform/net/HostPort.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>

namespace pawpath::netio {

HostPort ParseHostPort(std::string_view text) {
    HostPort out;
    // With the last colon as the split, "a:b:80" gives the host "a:b", which the character check
    // below refuses.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        out.error = "address \"" + std::string(text) + "\" has no port (expected HOST:PORT)";
        return out;
    }
    const std::string_view host = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars stops at the first character that is no digit, so "80x" yields 80 but leaves
    // `end` short of the text; an empty port sets `ec`.
    if (ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) {
        out.error = "port \"" + std::string(port) + "\" is not a number in 1..65535";
        return out;
    }
    // isalnum is undefined for negative values, so bytes above 127 must arrive as unsigned char.
    const bool hostOk = !host.empty() && host.size() <= 253 && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '.' || c == '-';
    });
    if (!hostOk) {
        out.error = "host \"" + std::string(host) + "\" is not a host name or IPv4 address";
        return out;
    }
    out.host = std::string(host);
    out.port = static_cast<std::uint16_t>(value);
    return out;
}

}  // namespace pawpath::netio
