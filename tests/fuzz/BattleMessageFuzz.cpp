// The battle message decoder on any bytes: it never reads out of bounds, and whatever it accepts
// encodes back to exactly the bytes it came from (one encoding per message, nothing ignored).
#include <cstdlib>

#include "FuzzSeeds.h"
#include "net/BattleMessage.h"

using namespace pawpath::net;

std::vector<std::vector<std::uint8_t>> FuzzSeeds() {
    return {
        Encode({1, Hello{"cats"}}),          Encode({2, RoomAssigned{true}}),
        Encode({3, RoomFull{}}),             Encode({4, Refused{RefuseReason::RoomName}}),
        Encode({5, PeerJoined{}}),           Encode({6, PeerLeft{LeftReason::Idle}}),
        Encode({7, Start{1, 2, true, 20000}}), Encode({8, Move{3, {1, 2}, {3, 4}}}),
        Encode({9, TurnTime{3, 1500, false}}), Encode({10, Chat{2}}),
        Encode({11, Leave{LeaveReason::Quit}}),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const Decoded decoded = Decode(bytes);
    if (!decoded.ok()) {
        if (decoded.detail.empty()) std::abort();  // every refusal says why
        return 0;
    }
    const auto again = Encode(decoded.message);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    return 0;
}
