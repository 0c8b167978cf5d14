// The relay's rules fed any stream of events from three clients: the input is a list of
// (event, client, length, bytes) records. The rules never fail, never hold more rooms than
// clients can fill, never send a malformed message and never talk to a client they let go.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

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
    RelayRooms rooms(settings, out);
    double now = 0;
    for (RelayRooms::ClientId id = 1; id <= 3; ++id) rooms.Connected(id, now);
    std::size_t at = 0;
    while (at + 3 <= size) {
        const std::uint8_t event = data[at] % 4;
        const RelayRooms::ClientId client = 1 + data[at + 1] % 3;
        const std::size_t length = std::min<std::size_t>(data[at + 2], size - at - 3);
        const std::span<const std::uint8_t> bytes(data + at + 3, length);
        at += 3 + length;
        switch (event) {
            case 0: rooms.Received(client, bytes, now); break;
            case 1: now += 1.0 + (length ? bytes[0] : 0); rooms.Tick(now); break;
            case 2: rooms.Disconnected(client, length % 2 == 0, now); out.gone.insert(client); break;
            case 3: now += 0.01; break;
        }
        if (rooms.Rooms() > 2 || rooms.Clients() > 3) std::abort();
    }
    return 0;
}
