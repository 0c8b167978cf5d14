#pragma once
// What every fuzz target defines besides LLVMFuzzerTestOneInput: a few valid inputs that the
// driver (or a first libFuzzer corpus) starts from.
#include <cstddef>
#include <cstdint>
#include <vector>

std::vector<std::vector<std::uint8_t>> FuzzSeeds();

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
