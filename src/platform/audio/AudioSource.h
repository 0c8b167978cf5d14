#pragma once
// An audio source: a component that plays one clip at a time through a mixer channel leased from
// the installed AudioDevice when it awakes, and handed back when it is destroyed. Without a
// device (or when the pool of channels is taken) every call is silent and reports not playing.
#include "platform/engine/Component.h"
#include "platform/sdl/Audio.h"

namespace pawpath {

class AudioSource : public Component {
public:
    AudioSource() = default;
    // A copy takes the settings and clip; it leases a channel of its own when it awakes.
    AudioSource(const AudioSource& other);

    // Plays the clip at Start (the engine's default for a new source).
    bool playOnStart = true;

    const sdl::AudioClipPtr& Clip() const { return clip_; }
    // Takes effect at the next Play; a null clip plays silence.
    void SetClip(sdl::AudioClipPtr clip) { clip_ = std::move(clip); }

    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1, applied at once
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }  // takes effect at the next Play
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);  // playback speed; takes effect at the next Play

    // Starts the clip from the beginning, whatever was playing.
    void Play();
    void Pause();
    // Continues a paused clip where it stopped; does nothing otherwise.
    void UnPause();
    void Stop();

    // False while paused, stopped, finished or silent.
    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the clip (also while paused); 0 when stopped or finished.
    double Time() const;

    bool HasChannel() const { return channel_.Valid(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Leases a channel when a device is installed and none is held yet.
    void EnsureChannel();

    sdl::AudioChannel channel_;
    sdl::AudioClipPtr clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
};

// The ear of the scene: its volume scales every source. One per scene is enough; the sound
// manager carries it.
class AudioListener : public Component {
public:
    // 0..1 over every channel of the installed device; 1 when none is installed.
    static float Volume();
    static void SetVolume(float volume);
};

}  // namespace pawpath
