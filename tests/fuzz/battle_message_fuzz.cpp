// The battle message decoder on any bytes: it never reads out of bounds, and whatever it accepts
// encodes back to exactly the bytes it came from (one encoding per message, nothing ignored).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "net/BattleMessage.h"

using namespace pawpath::net;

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
