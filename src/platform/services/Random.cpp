#include "platform/services/Random.h"

namespace pawpath {

std::mt19937& Random::Engine() {
    static std::mt19937 engine{0x5EED5EEDu};
    return engine;
}

std::uint64_t& Random::SeedValue() {
    static std::uint64_t seed = 0x5EED5EEDu;
    return seed;
}

void Random::Seed(std::uint64_t seed) {
    SeedValue() = seed;
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    Engine().seed(seq);
}

void Random::SeedFromEntropy() {
    std::random_device device;
    Seed((static_cast<std::uint64_t>(device()) << 32) ^ device());
}

std::uint64_t Random::CurrentSeed() { return SeedValue(); }

std::uint32_t Random::Next() { return static_cast<std::uint32_t>(Engine()()); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Rejection sampling keeps the draw exactly uniform.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t bits;
    do {
        bits = Next();
    } while (bits >= limit);
    return static_cast<int>(a + static_cast<std::int64_t>(bits % span));
}

float Random::Range(float a, float b) {
    // 24 bits give every float step in [0, 1], both ends included.
    const float unit = static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
    return a + (b - a) * unit;
}

}  // namespace pawpath
