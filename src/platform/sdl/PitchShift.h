#pragma once
// Playback speed for the mixer: SDL_mixer has no pitch control, so a clip played at another pitch
// is resampled once at Play into a private copy (linear interpolation; short effects cost
// microseconds). Internal to the audio backend.
#include <cstdint>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace pawpath::sdl {

struct MixerFormat {
    int frequency = 0;
    std::uint16_t format = 0;  // SDL audio format
    int channels = 0;
};

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
};

struct PitchedChunk {
    std::vector<std::uint8_t> samples;  // declared first: outlives the chunk that points into it
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
};

// Empty when the format is not one we resample (16-bit or float samples).
PitchedChunk Resample(const Mix_Chunk& clip, const MixerFormat& format, float pitch);

// The clip's length at normal speed.
double ChunkSeconds(const Mix_Chunk& clip, const MixerFormat& format);

}  // namespace pawpath::sdl
