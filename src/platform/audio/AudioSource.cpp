/*
 * Plays sound through a leased channel while the settings stay in the component's own fields.
 * EnsureChannel copies volume and pitch into a new lease, and Play tries for one again, so a
 * source that awoke before a device was installed can still sound later.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioBackend.h"

namespace pawpath {

// The channel is left out, so two sources never share a lease and the copy starts silent.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      playOnStart(other.playOnStart),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_) {}

void AudioSource::Awake() { EnsureChannel(); }

void AudioSource::Start() {
    if (playOnStart) Play();
}

// A disabled source is silent, as a hidden one would be.
void AudioSource::OnDisable() { channel_.Stop(); }

// Assigning an empty channel gives up the lease.
void AudioSource::OnDestroy() { channel_ = {}; }

void AudioSource::EnsureChannel() {
    if (channel_.Valid()) return;
    sdl::AudioDevice* device = AudioBackend::Device();
    if (!device) return;
    channel_ = device->Acquire();
    channel_.SetVolume(volume_);
    channel_.SetPitch(pitch_);
}

void AudioSource::SetVolume(float volume) {
    // A volume of 1.5 is stored as 1 and -0.2 as 0, and Play uses the stored value.
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    channel_.SetVolume(volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    channel_.SetPitch(pitch);
}

void AudioSource::Play() {
    EnsureChannel();
    channel_.SetPitch(pitch_);
    channel_.Play(clip_, volume_, loop_);
}

void AudioSource::Pause() { channel_.Pause(); }

void AudioSource::UnPause() { channel_.Resume(); }

void AudioSource::Stop() { channel_.Stop(); }

bool AudioSource::IsPlaying() const { return channel_.IsPlaying(); }

bool AudioSource::IsPaused() const { return channel_.IsPaused(); }

double AudioSource::Time() const { return channel_.Position(); }

float AudioListener::Volume() {
    const sdl::AudioDevice* device = AudioBackend::Device();
    return device ? device->MasterVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    if (sdl::AudioDevice* device = AudioBackend::Device()) device->SetMasterVolume(volume);
}

}  // namespace pawpath
