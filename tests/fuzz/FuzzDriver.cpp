// Runs a fuzz target without libFuzzer: the files named on the command line, or else a fixed
// stream of mutated seeds (the same every run, bounded in count). A fault aborts, as under
// libFuzzer; the sanitizer build catches what a plain build would miss.
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>

#include "FuzzSeeds.h"

int main(int argc, char** argv) {
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            std::ifstream in(argv[i], std::ios::binary);
            const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        }
        return 0;
    }
    const auto seeds = FuzzSeeds();
    std::mt19937 random(20240611);
    constexpr int kInputs = 200000;
    for (int n = 0; n < kInputs; ++n) {
        std::vector<std::uint8_t> bytes = seeds.empty() ? std::vector<std::uint8_t>{} : seeds[random() % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int k = 0; k < edits; ++k) {
            const std::size_t at = bytes.empty() ? 0 : random() % bytes.size();
            switch (random() % 6) {
                case 0: if (!bytes.empty()) bytes[at] = static_cast<std::uint8_t>(random()); break;
                case 1: if (!bytes.empty()) bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8)); break;
                case 2: bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<std::uint8_t>(random())); break;
                case 3: if (!bytes.empty()) bytes.erase(bytes.begin() + static_cast<long>(at)); break;
                case 4: bytes.resize(random() % (bytes.size() + 1)); break;
                case 5: {  // splice in a piece of another seed
                    if (seeds.empty()) break;
                    const auto& other = seeds[random() % seeds.size()];
                    if (other.empty()) break;
                    const std::size_t from = random() % other.size();
                    bytes.insert(bytes.begin() + static_cast<long>(at), other.begin() + static_cast<long>(from), other.end());
                    break;
                }
            }
        }
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::cout << kInputs << " inputs from " << seeds.size() << " seeds, no fault\n";
    return 0;
}
