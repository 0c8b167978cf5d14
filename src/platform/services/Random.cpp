/*
 * Draws numbers from a Mersenne Twister whose state advances with each draw, so the order of calls
 * matters as much as the seed. An integer range may consume several raw values, a float range
 * takes one. Shared() holds the single stream behind the static calls.
 */
#include "platform/services/Random.h"

namespace pawpath {
namespace {
constexpr std::uint32_t kStartSeed = 0x5EED5EEDu;
}

RandomStream::RandomStream() : engine_{kStartSeed}, seed_{kStartSeed} {}

RandomStream::RandomStream(std::uint64_t seed) : seed_{seed} { Seed(seed); }

void RandomStream::Seed(std::uint64_t seed) {
    seed_ = seed;
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    engine_.seed(seq);
}

int RandomStream::Range(int a, int b) {
    if (b <= a) return a;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Rejection sampling keeps the draw exactly uniform.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t bits;
    // With a span of 3, 2^32 leaves remainder 1, so limit is 4294967295 and only that one value is
    // redrawn; keeping it would favour a.
    do {
        bits = Next();
    } while (bits >= limit);
    return static_cast<int>(a + static_cast<std::int64_t>(bits % span));
}

float RandomStream::Range(float a, float b) {
    // 24 bits give every float step in [0, 1], both ends included.
    const float unit = static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
    return a + (b - a) * unit;
}

RandomStream& Random::Shared() {
    static RandomStream stream;
    return stream;
}

void Random::SeedFromEntropy() {
    std::random_device device;
    Seed((static_cast<std::uint64_t>(device()) << 32) ^ device());
}

}  // namespace pawpath
