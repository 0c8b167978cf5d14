#include "platform/sdl/AudioClip.h"

#include <SDL_mixer.h>

namespace pawpath::sdl {

AudioClip::AudioClip(Mix_Chunk* native, double lengthSeconds) : native_(native), length_(lengthSeconds) {}

// Safe after the mixer has closed: SDL_mixer then only frees the memory.
AudioClip::~AudioClip() { Mix_FreeChunk(native_); }

}  // namespace pawpath::sdl
