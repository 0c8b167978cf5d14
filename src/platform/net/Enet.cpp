#include "platform/net/Enet.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <mutex>

namespace pawpath::netio {
namespace {

std::mutex gMutex;
int gUsers = 0;
bool gInitialised = false;

}  // namespace

EnetLibrary::EnetLibrary() {
    std::lock_guard lock(gMutex);
    if (gUsers == 0) gInitialised = enet_initialize() == 0;
    ++gUsers;
    ok_ = gInitialised;
}

EnetLibrary::~EnetLibrary() {
    std::lock_guard lock(gMutex);
    if (--gUsers == 0 && gInitialised) {
        enet_deinitialize();
        gInitialised = false;
    }
}

bool SendReliable(ENetPeer* peer, std::span<const std::uint8_t> bytes) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    if (!packet) return false;
    if (enet_peer_send(peer, 0, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

HostPort ParseHostPort(std::string_view text) {
    HostPort out;
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        out.error = "address \"" + std::string(text) + "\" has no port (expected HOST:PORT)";
        return out;
    }
    const std::string_view host = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) {
        out.error = "port \"" + std::string(port) + "\" is not a number in 1..65535";
        return out;
    }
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

bool NumericAddress(const std::string& host, std::uint16_t port, ENetAddress& out) {
    in_addr parsed{};
    if (inet_pton(AF_INET, host.c_str(), &parsed) != 1) return false;
    out.host = parsed.s_addr;
    out.port = port;
    return true;
}

}  // namespace pawpath::netio
