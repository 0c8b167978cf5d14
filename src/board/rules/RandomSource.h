#pragma once
// The generator the rules draw from: a reference to any generator with `int Range(int a, int b)`
// (a uniform n with a <= n < b; a when b <= a), such as the game's RandomStream. Callers pass
// their generator as it is; the rules take the reference by value, draw from it during the call
// and never keep it.
#include <concepts>
#include <type_traits>

namespace pawpath {

class RandomSource {
public:
    template <class Generator>
        requires(!std::same_as<std::remove_cv_t<Generator>, RandomSource> &&
                 requires(Generator& g, int a) {
                     { g.Range(a, a) } -> std::convertible_to<int>;
                 })
    RandomSource(Generator& generator)  // implicit: a rule is called with the generator itself
        : generator_(&generator),
          range_([](void* g, int a, int b) -> int { return static_cast<Generator*>(g)->Range(a, b); }) {}

    int Range(int a, int b) const { return range_(generator_, a, b); }

private:
    void* generator_;
    int (*range_)(void*, int, int);
};

}  // namespace pawpath
