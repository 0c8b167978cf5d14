/*
 * Changes a clip's speed by stepping through its frames at `pitch` and blending neighbours into a
 * new buffer, which a mixer chunk then plays from. Resample checks the format and sizes first, as
 * Interpolate relies on at least one input frame.
 */
#include "platform/sdl/PitchShift.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pawpath::sdl {
namespace {

template <class Sample>
void Interpolate(const Uint8* in, std::size_t inFrames, Uint8* out, std::size_t outFrames, int channels,
                 double step) {
    auto read = [&](std::size_t frame, int ch) {
        Sample s;
        // Goes through memcpy because the byte buffers promise no alignment for Sample.
        std::memcpy(&s, in + (frame * channels + ch) * sizeof(Sample), sizeof(Sample));
        return double(s);
    };
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double pos = i * step;
        // Clamping holds the last frame at the end: 4 frames at step 0.5 give 8, and the eighth,
        // at 3.5, blends frame 3 with itself.
        const std::size_t a = std::min(std::size_t(pos), inFrames - 1);
        const std::size_t b = std::min(a + 1, inFrames - 1);
        const double frac = pos - double(a);
        for (int ch = 0; ch < channels; ++ch) {
            const Sample s = Sample(read(a, ch) * (1.0 - frac) + read(b, ch) * frac);
            std::memcpy(out + (i * channels + ch) * sizeof(Sample), &s, sizeof(Sample));
        }
    }
}

}  // namespace

void ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

double ChunkSeconds(const Mix_Chunk& clip, const MixerFormat& format) {
    const int bytesPerFrame = (SDL_AUDIO_BITSIZE(format.format) / 8) * format.channels;
    if (bytesPerFrame <= 0 || format.frequency <= 0) return 0;
    // Integer division drops a trailing partial frame.
    return double(clip.alen / bytesPerFrame) / format.frequency;
}

PitchedChunk Resample(const Mix_Chunk& clip, const MixerFormat& format, float pitch) {
    const bool s16 = format.format == AUDIO_S16SYS;
    const bool f32 = format.format == AUDIO_F32SYS;
    if ((!s16 && !f32) || pitch <= 0 || format.channels <= 0) return {};
    const std::size_t sampleSize = s16 ? sizeof(Sint16) : sizeof(float);
    const std::size_t frameSize = sampleSize * std::size_t(format.channels);
    const std::size_t inFrames = clip.alen / frameSize;
    const auto outFrames = std::size_t(std::floor(double(inFrames) / pitch));
    // One frame at pitch 2 rounds down to none; an empty clip would also wrap `inFrames - 1`.
    if (inFrames == 0 || outFrames == 0) return {};
    PitchedChunk out;
    out.samples.resize(outFrames * frameSize);
    if (s16) {
        Interpolate<Sint16>(clip.abuf, inFrames, out.samples.data(), outFrames, format.channels, pitch);
    } else {
        Interpolate<float>(clip.abuf, inFrames, out.samples.data(), outFrames, format.channels, pitch);
    }
    // The chunk borrows the samples, so the vector must not be resized afterwards; moving it keeps
    // the buffer's address.
    out.chunk.reset(Mix_QuickLoad_RAW(out.samples.data(), Uint32(out.samples.size())));
    if (!out.chunk) return {};
    return out;
}

}  // namespace pawpath::sdl
