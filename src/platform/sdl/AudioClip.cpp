#include "platform/sdl/AudioClip.h"

#include <SDL_mixer.h>

namespace pawpath::sdl {

AudioClip::AudioClip(Mix_Chunk* native, double lengthSeconds) : native_(native), length_(lengthSeconds) {}

AudioClip::AudioClip(std::filesystem::path file, double lengthSeconds)
    : file_(std::move(file)), length_(lengthSeconds) {}

// Safe after the mixer has closed: SDL_mixer then only frees the memory.
AudioClip::~AudioClip() {
    if (native_) Mix_FreeChunk(native_);
}

}  // namespace pawpath::sdl
