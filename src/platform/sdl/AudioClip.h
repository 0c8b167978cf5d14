#pragma once
// A sound ready to play on any channel: short ones decoded into memory in the mixer's format (WAV
// or OGG), long ones (music) played from their file as they go, since half a minute of music
// decoded takes over 5 MB.
#include <filesystem>
#include <memory>

struct Mix_Chunk;

namespace pawpath::sdl {

class AudioClip {
public:
    // A decoded sound; takes ownership of `native`.
    AudioClip(Mix_Chunk* native, double lengthSeconds);
    // A sound streamed from `file` when played.
    AudioClip(std::filesystem::path file, double lengthSeconds);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    double Length() const { return length_; }  // seconds
    // The decoded samples; null for a streamed sound.
    Mix_Chunk* Native() const { return native_; }
    bool Streamed() const { return !file_.empty(); }
    const std::filesystem::path& File() const { return file_; }  // empty unless streamed

private:
    Mix_Chunk* native_ = nullptr;
    std::filesystem::path file_;
    double length_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace pawpath::sdl
