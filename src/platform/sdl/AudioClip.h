#pragma once
// A sound decoded into memory in the mixer's format (WAV or OGG), ready to play on any channel.
#include <memory>

struct Mix_Chunk;

namespace pawpath::sdl {

class AudioClip {
public:
    // Takes ownership of `native`.
    AudioClip(Mix_Chunk* native, double lengthSeconds);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    double Length() const { return length_; }  // seconds
    Mix_Chunk* Native() const { return native_; }

private:
    Mix_Chunk* native_;
    double length_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace pawpath::sdl
