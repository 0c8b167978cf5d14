#pragma once
// The one shared random generator of the game. Every random draw of the board, the shuffle, the
// layout adapters and the sound manager goes through here, so a seed reproduces a whole run.
// The mapping from raw bits to ranges is our own (not std::uniform_*_distribution), so a seed
// gives the same numbers with every standard library.
#include <cstdint>
#include <random>

namespace pawpath {

class Random {
public:
    // Reseeds the shared generator (from --seed, or from entropy at start-up).
    static void Seed(std::uint64_t seed);
    static void SeedFromEntropy();
    static std::uint64_t CurrentSeed();

    // A uniform integer n with a <= n < b; returns a when b <= a.
    static int Range(int a, int b);
    // A uniform float f with a <= f <= b.
    static float Range(float a, float b);
    // 32 raw bits.
    static std::uint32_t Next();

private:
    static std::mt19937& Engine();
    static std::uint64_t& SeedValue();
};

}  // namespace pawpath
