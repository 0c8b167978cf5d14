// The relay's rules fed any stream of events from three clients: the input is a list of
// (event, client, length, bytes) records; clients 1 and 2 share an address. The rules never fail,
// never hold more rooms than clients can fill or an address may hold, never send a malformed
// message and never talk to a client they let go; what they tell the metrics adds up to what they
// hold.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "relay/RelayMetrics.h"
#include "relay/RelayRooms.h"

using namespace pawpath;
using relay::RelayRooms;

namespace {

struct CheckingOutput : RelayRooms::Output {
    std::set<RelayRooms::ClientId> gone;
    void Send(RelayRooms::ClientId to, std::span<const std::uint8_t> bytes) override {
        if (gone.count(to) || !net::Decode(bytes).ok()) std::abort();
    }
    void Disconnect(RelayRooms::ClientId client) override {
        if (!gone.insert(client).second) std::abort();  // let go twice
    }
    void Line(std::string_view text) override {
        if (text.empty()) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckingOutput out;
    relay::RelaySettings settings;
    settings.maxRooms = 2;
    settings.perAddress = {2, 1, 4};  // two clients share an address: its limits come into play
    RelayRooms rooms(settings, out);
    relay::RelayMetrics metrics;
    rooms.Watch(&metrics);
    double now = 0;
    for (RelayRooms::ClientId id = 1; id <= 3; ++id) rooms.Connected(id, now, id < 3 ? "a" : "b");
    std::size_t at = 0;
    while (at + 3 <= size) {
        const std::uint8_t event = data[at] % 5;
        const RelayRooms::ClientId client = 1 + data[at + 1] % 3;
        const std::size_t length = std::min<std::size_t>(data[at + 2], size - at - 3);
        const std::span<const std::uint8_t> bytes(data + at + 3, length);
        at += 3 + length;
        switch (event) {
            case 0: rooms.Received(client, bytes, now); break;
            case 1: now += 1.0 + (length ? bytes[0] : 0); rooms.Tick(now); break;
            case 2: rooms.Disconnected(client, length % 2 == 0, now); out.gone.insert(client); break;
            case 3: now += 0.01; break;
            case 4: rooms.Broke(client, "sent a text message"); break;  // a WebSocket transport's fault
        }
        if (rooms.Rooms() > 2 || rooms.Clients() > 3) std::abort();
        if (metrics.Peers() != static_cast<std::int64_t>(rooms.Clients()) || metrics.Waiting() < 0 ||
            metrics.Playing() < 0 || metrics.Waiting() + metrics.Playing() != static_cast<std::int64_t>(rooms.Rooms()))
            std::abort();
        for (const char* address : {"a", "b"})
            if (rooms.Addresses().Rooms(address) > 1 || rooms.Addresses().Peers(address) > 2) std::abort();
    }
    return 0;
}
