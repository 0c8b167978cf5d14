#pragma once
// Sound on SDL_mixer: one device with a fixed pool of mixer channels, leased one by one to the
// engine's audio sources. When no device can be opened the game runs silent: every channel call
// is then a no-op and reports not playing.
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/sdl/AudioClip.h"

namespace pawpath::sdl {

struct AudioOptions {
    bool headless = false;  // SDL's dummy audio driver: the mixer runs, nothing is heard
    int channels = 32;
    int frequency = 44100;
    // Seconds on a steady clock, for playback positions; tests put a fake in.
    std::function<double()> clock{};
};

struct Mixer;

// One leased mixer channel: what an audio source plays through. Move-only; the channel goes
// back to the pool (stopped) when the lease ends. A default or exhausted lease does nothing.
class AudioChannel {
public:
    AudioChannel() = default;
    AudioChannel(std::weak_ptr<Mixer> mixer, int index);
    ~AudioChannel();
    AudioChannel(AudioChannel&& other) noexcept;
    AudioChannel& operator=(AudioChannel&& other) noexcept;
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    // Starts `clip` from the beginning (stopping whatever played). An empty clip plays silence:
    // allowed, and reports not playing. A streamed clip stops the one another channel streams.
    void Play(AudioClipPtr clip, float volume, bool loop);
    void Pause();
    void Resume();  // continues a paused clip where it stopped
    void Stop();

    // False while paused, stopped, finished, or silent.
    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the clip: time since the start less the paused time, at the pitch's rate,
    // wrapped by the clip's length when looping; 0 when stopped or finished.
    double Position() const;

    void SetVolume(float volume);  // 0..1, times the device's master volume
    float Volume() const;
    // Playback speed (and so pitch) of the next Play; 1 plays the clip as it is.
    void SetPitch(float pitch);
    float Pitch() const;

    bool Valid() const { return index_ >= 0 && !mixer_.expired(); }

private:
    void Release();
    std::weak_ptr<Mixer> mixer_;
    int index_ = -1;
};

// One device at a time: SDL_mixer's state is process-wide.
class AudioDevice {
public:
    // Never fails: when the device cannot be opened, one error line, and the game runs silent.
    explicit AudioDevice(const AudioOptions& options = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsOpen() const;

    // A WAV or OGG file: decoded when short, streamed as it plays when 8 seconds or longer (the
    // mixer streams one such clip at a time, at its own pitch). Null after an error line naming
    // it. Silent devices return null without a line (nothing could play it anyway).
    AudioClipPtr LoadClip(const std::filesystem::path& file);

    // A free channel of the pool; an invalid lease (and one error line) when all are taken.
    AudioChannel Acquire();
    int FreeChannels() const;

    // The listener's volume, 0..1, over every channel.
    void SetMasterVolume(float volume);
    float MasterVolume() const;

private:
    std::shared_ptr<Mixer> mixer_;
};

}  // namespace pawpath::sdl
