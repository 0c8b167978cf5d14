/*
 * Counts the live EnetLibrary objects under one mutex, so ENet starts with the first and stops
 * with the last, and wraps reliable sending and dotted-address parsing.
 */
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
    // Users that join while others live copy this result, so a failed start is tried again only
    // once the count has returned to 0.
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
        // ENet takes the packet over only when the send succeeds; a refused one is still ours to
        // free.
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

bool NumericAddress(const std::string& host, std::uint16_t port, ENetAddress& out) {
    in_addr parsed{};
    if (inet_pton(AF_INET, host.c_str(), &parsed) != 1) return false;
    // Both sides keep the host in network byte order, while ENet wants the port in host order.
    out.host = parsed.s_addr;
    out.port = port;
    return true;
}

}  // namespace pawpath::netio
