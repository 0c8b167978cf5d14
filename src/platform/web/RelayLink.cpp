// The link to the relay in the browser: a page cannot send the UDP that the relay speaks, so the
// friend battle says why instead of waiting for a connection that cannot come.
#include "platform/net/RelayLink.h"

#include "platform/net/HostPort.h"

namespace pawpath::netio {

struct RelayLink::State {};

RelayLink::RelayLink() = default;
RelayLink::~RelayLink() = default;

bool RelayLink::Open(std::string_view address, double /*now*/, std::string* error) {
    const HostPort parsed = ParseHostPort(address);
    if (error) {
        *error = parsed.ok() ? "the friend battle needs the desktop game: a browser cannot reach the relay"
                             : parsed.error;
    }
    return false;
}

void RelayLink::Poll(double /*now*/, std::vector<Event>& /*events*/) {}

bool RelayLink::Send(std::span<const std::uint8_t> /*bytes*/) { return false; }

void RelayLink::Close() {}

bool RelayLink::Connected() const { return false; }

bool RelayLink::Opening() const { return false; }

}  // namespace pawpath::netio
