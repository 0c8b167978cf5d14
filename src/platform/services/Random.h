#pragma once
// Random numbers. `RandomStream` is one generator with our own mapping from raw bits to ranges
// (not std::uniform_*_distribution), so a seed gives the same numbers with every standard
// library and on every device: two devices seeded alike deal the same battle board.
// `Random` is the one shared stream of the game: every draw of the single-player board, the
// shuffle, the layout adapters and the sound manager goes through it, so a seed reproduces a run.
#include <cstdint>
#include <random>

namespace pawpath {

class RandomStream {
public:
    // The stream the game starts with before anything seeds it.
    RandomStream();
    explicit RandomStream(std::uint64_t seed);

    void Seed(std::uint64_t seed);
    std::uint64_t SeedValue() const { return seed_; }

    // A uniform integer n with a <= n < b; returns a when b <= a.
    int Range(int a, int b);
    // A uniform float f with a <= f <= b.
    float Range(float a, float b);
    // 32 raw bits.
    std::uint32_t Next() { return static_cast<std::uint32_t>(engine_()); }

private:
    std::mt19937 engine_;
    std::uint64_t seed_;
};

class Random {
public:
    // The shared stream itself, for the rules that take their generator as an argument.
    static RandomStream& Shared();

    // Reseeds the shared generator (from --seed, or from entropy at start-up).
    static void Seed(std::uint64_t seed) { Shared().Seed(seed); }
    static void SeedFromEntropy();
    static std::uint64_t CurrentSeed() { return Shared().SeedValue(); }

    static int Range(int a, int b) { return Shared().Range(a, b); }
    static float Range(float a, float b) { return Shared().Range(a, b); }
    static std::uint32_t Next() { return Shared().Next(); }
};

}  // namespace pawpath
