#pragma once
// Resamples a picture that arrives one row at a time, top to bottom, so a picture shown smaller
// than its file is never held at its file's size. A region of the picture goes to width x height
// pixels: shrinking, each output pixel averages the source pixels it covers, by how much it
// covers them; growing, it is bilinear. Colours are weighed by their alpha, so transparent edges
// leave no dark fringe. Also tells whether the region is opaque or of one colour, which lets the
// canvas copy or fill instead of blending.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/sdl/DrawTypes.h"

namespace pawpath::sdl {

// What the source pixels of the region are.
struct PixelFacts {
    bool opaque = false;          // every pixel has full alpha
    std::optional<Rgba> uniform;  // every pixel has this colour
    // Every pixel that is not fully transparent lies within this distance of the picture's
    // centre, in its pixels (a sunburst fading out inside its square); < 0 when not known.
    float inkRadius = -1;
    // A rectangle of fully opaque pixels about the centre (a panel's body inside its rounded
    // corners), in its pixels; empty when there is none or the whole picture is opaque.
    PixelRect opaqueCore{};
};

// Output rows as they are made: `rows` rows from row `y`, each of the output's width in ARGB8888
// (0xAARRGGBB). False stops the work.
using RowSink = std::function<bool(int y, int rows, const std::uint32_t* pixels)>;

class Resampler {
public:
    // `region` is in the source's pixels, fractional since pictures are loaded scaled. It must
    // lie inside sourceWidth x sourceHeight and have a positive size, as must the output;
    // Valid() says whether they do.
    Resampler(int sourceWidth, int sourceHeight, RectF region, int width, int height, RowSink sink);

    bool Valid() const { return valid_; }
    // Source row `y` (rows come in order from 0) as RGBA bytes, sourceWidth pixels. False once
    // the output is complete or the sink stopped: later rows are not needed.
    bool Push(int y, const std::uint8_t* rgba);
    // Every output row was made and taken by the sink.
    bool Done() const { return valid_ && next_ == height_ && !stopped_; }
    PixelFacts Facts() const;

private:
    // For one axis: which source pixels feed each output pixel, and how much.
    struct Taps {
        std::vector<int> first;      // per output pixel
        std::vector<int> count;      // per output pixel
        std::vector<float> weights;  // `stride` per output pixel
        int stride = 0;
        int widest = 1;  // the largest count: every output pixel takes that many, the extra at weight 0
        int low = 0;   // the source pixels of the region
        int high = 0;  // inclusive
    };
    static Taps MakeTaps(int sourceLength, float start, float length, int outLength);

    void Inspect(const std::uint8_t* rgba);
    void MeasureInk(int y, const std::uint8_t* rgba);
    void MeasureOpaqueRun(int y, const std::uint8_t* rgba);
    PixelRect OpaqueCore() const;
    void Horizontal(const std::uint8_t* rgba, float* out);
    void EmitRow();
    bool Flush();

    bool valid_ = false;
    bool stopped_ = false;
    int width_ = 0;
    int height_ = 0;
    Taps xs_;
    Taps ys_;
    RowSink sink_;
    int ringRows_ = 0;
    std::vector<float> ring_;  // ringRows_ rows, premultiplied RGBA floats, width_ pixels each
    std::vector<const float*> tapRows_;  // the ring rows of the output row being made
    std::vector<float> premultiplied_;  // one source row of the region, then xs_.widest pixels of 0
    std::vector<std::uint32_t> chunk_;
    int chunkStart_ = 0;
    int chunkFill_ = 0;
    int next_ = 0;  // the next output row to make
    PixelFacts facts_{true, std::nullopt};
    float inkSquared_ = 0;
    RectF region_{};
    // Per source row of the region: the run of opaque pixels through its middle column.
    std::vector<int> runLeft_, runRight_;  // of the farthest pixel with ink, in source pixels from the region's centre
    bool seenPixel_ = false;
    std::uint32_t firstPixel_ = 0;
};

}  // namespace pawpath::sdl
