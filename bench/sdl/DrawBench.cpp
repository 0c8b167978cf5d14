// One headless frame at the phone's full size: a board's worth of sprites (tile backs and animal
// pictures, scaled with linear filtering, a few turned) and the labels of a screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "platform/sdl/Canvas.h"
#include "platform/sdl/Display.h"

namespace pawpath::sdl {
namespace {

// A round picture with soft edges, like an animal on a transparent background.
TexturePtr Disc(Display& display, int size, Rgba colour) {
    std::vector<Rgba> pixels(std::size_t(size * size));
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            Rgba p = colour;
            p.a = std::uint8_t(255 * std::clamp(r - d, 0.0f, 1.0f));
            pixels[std::size_t(y * size + x)] = p;
        }
    }
    return display.CreateTexture(size, size, pixels);
}

void HeadlessFrame(benchmark::State& state) {
    const int sprites = int(state.range(0));
    const int labels = int(state.range(1));
    auto display = Display::Open({.width = 750, .height = 1334, .headless = true});
    if (!display) {
        state.SkipWithError("no display");
        return;
    }
    Canvas canvas(*display);
    auto font = Font::Open(PAWPATH_SDL_BENCH_FONT);
    std::vector<TexturePtr> pictures;
    for (int i = 0; i < 8; ++i) pictures.push_back(Disc(*display, 128, {std::uint8_t(40 * i), 200, std::uint8_t(255 - 30 * i), 255}));
    std::vector<std::string> texts;
    for (int i = 0; i < labels; ++i) texts.push_back("Level " + std::to_string(i + 1) + "  Score 12345");

    auto frame = [&] {
        canvas.Clear({30, 40, 60, 255});
        for (int i = 0; i < sprites; ++i) {
            const int column = i % 10, row = (i / 10) % 20;
            canvas.DrawTexture(*pictures[std::size_t(i % 8)],
                               {.centre = {40.0f + column * 75.0f, 120.0f + row * 62.0f},
                                .size = {72, 72},
                                .degrees = i % 20 == 0 ? 15.0f : 0.0f});
        }
        for (int i = 0; i < labels; ++i) {
            canvas.DrawText(*font, 28, texts[std::size_t(i)], {375, 20.0f + i * 43.0f},
                            {.colour = {255, 255, 255, 255}, .align = TextAlign::Centre});
        }
        display->Present();
    };
    // The first frames fill the text cache and make the resized copies.
    for (int i = 0; i < 3; ++i) frame();
    const long long before = bench::CppAllocations();  // C++ allocations; SDL's own are not counted here
    for (auto _ : state) frame();
    state.counters["allocs_per_frame"] = double(bench::CppAllocations() - before) / double(state.iterations());
}

// Time per iteration is the time of one frame.
BENCHMARK(HeadlessFrame)->Args({200, 30})->Args({200, 0})->Args({0, 30})->Args({0, 0})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pawpath::sdl
