#pragma once
// ENet behind RAII: the library is initialised while any EnetLibrary is alive, hosts and packets
// are destroyed with their handles. Only the platform's network code and the relay include ENet.
#include <enet/enet.h>

#include "platform/net/HostPort.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace pawpath::netio {

// Holds ENet initialised; counted, so any number may live at once.
class EnetLibrary {
public:
    EnetLibrary();
    ~EnetLibrary();
    EnetLibrary(const EnetLibrary&) = delete;
    EnetLibrary& operator=(const EnetLibrary&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

struct HostDeleter {
    void operator()(ENetHost* host) const { enet_host_destroy(host); }
};
using HostPtr = std::unique_ptr<ENetHost, HostDeleter>;

// The data a client passes with its disconnect when it leaves on purpose; a disconnect without it
// is a lost connection.
inline constexpr enet_uint32 kGoodbye = 0x70617770;  // "pawp"

// How long a peer may stop answering before ENet drops it (milliseconds): short, so a player who
// vanishes is noticed within seconds.
inline constexpr enet_uint32 kPeerTimeoutMinimumMs = 3000;
inline constexpr enet_uint32 kPeerTimeoutMaximumMs = 6000;

// Queues `bytes` as one reliable packet on channel 0; false when ENet refuses it.
bool SendReliable(ENetPeer* peer, std::span<const std::uint8_t> bytes);


// A dotted IPv4 address, without a name lookup; false when `host` is not one.
bool NumericAddress(const std::string& host, std::uint16_t port, ENetAddress& out);

}  // namespace pawpath::netio
