/*
 * Leases SDL_mixer channels to callers and plays decoded or streamed clips on them. The device
 * owns a shared Mixer, while a lease holds only a weak reference and an index, so it may outlive
 * the device. Channel calls first turn those two into a Leased, which keeps the Mixer alive until
 * the call ends. Play picks the route: decoded clips go to the mixer channel with the lease's
 * index, streamed ones to the single music stream. Whether something sounds comes from SDL_mixer;
 * the started and paused flags and the time stamps behind Position are kept here.
 */
#include "platform/sdl/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/sdl/PitchShift.h"
#include "platform/services/Log.h"

namespace pawpath::sdl {
namespace {

// Sounds at least this long are streamed from their file rather than decoded whole.
constexpr double kStreamedSeconds = 8;

struct MusicDeleter {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};

}  // namespace

// The pool is sized once, before a lease exists, so Channel pointers stay valid. A Channel's place
// in the vector is also its SDL_mixer channel number.
struct Mixer {
    struct Channel {
        bool leased = false;
        AudioClipPtr clip;
        PitchedChunk pitched;  // the clip resampled for a pitch other than 1
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        // Set only once SDL_mixer has accepted a clip, so it implies a non-null clip. It stays
        // true when the clip runs out by itself; Finished tells that case apart.
        bool started = false;
        bool paused = false;
        double startedAt = 0;
        // Meaningful only while paused is true.
        double pausedAt = 0;
        // Sum of the pauses already ended; Resume adds each one.
        double pausedFor = 0;
    };

    // Separate from open because the audio subsystem can start and the mixer still fail to open;
    // the destructor must then shut down the subsystem alone.
    bool audioStarted = false;
    bool open = false;
    MixerFormat format;
    float master = 1;
    std::function<double()> clock;
    std::vector<Channel> channels;
    bool exhaustionLogged = false;
    // The mixer has one music stream: the streamed clip playing, and the channel that plays it.
    std::unique_ptr<Mix_Music, MusicDeleter> music;
    int musicChannel = -1;

    ~Mixer() {
        if (open) {
            // Playback stops before the clips are dropped, since the mixer reads their samples
            // while they sound, and the music is freed while the mixer is still open.
            Mix_HaltChannel(-1);
            StopMusic();
            channels.clear();
            Mix_CloseAudio();
            Mix_Quit();
        }
        if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    double Now() const { return clock(); }

    bool Streaming(int index) const { return musicChannel == index; }

    // Halts before freeing the stream being read. The owning Channel keeps its started flag, and
    // Finished then reports it as ended because it no longer owns the stream.
    void StopMusic() {
        if (musicChannel < 0) return;
        Mix_HaltMusic();
        music.reset();
        musicChannel = -1;
    }

    void ApplyVolume(int index) {
        if (!open) return;
        // The clip's volume is clamped before the master scales it: 0.5 under a master of 0.5
        // gives 0.25, which is 32 of the mixer's 128 steps.
        const float v = std::clamp(channels[index].volume, 0.0f, 1.0f) * master;
        Mix_Volume(index, int(std::lround(v * MIX_MAX_VOLUME)));
        if (Streaming(index)) Mix_VolumeMusic(int(std::lround(v * MIX_MAX_VOLUME)));
    }

    bool Sounding(int index) const { return Streaming(index) ? Mix_PlayingMusic() != 0 : Mix_Playing(index) != 0; }

    // A channel whose clip ran to its end is stopped, as if Stop had been called; so is one whose
    // music stream another channel took over.
    bool Finished(int index) const {
        const Channel& c = channels[index];
        return c.started && !c.paused && (!open || !Sounding(index));
    }

    void Pause(int index) { Streaming(index) ? Mix_PauseMusic() : Mix_Pause(index); }
    void Resume(int index) { Streaming(index) ? Mix_ResumeMusic() : Mix_Resume(index); }

    void Halt(int index) {
        if (open) Mix_HaltChannel(index);
        if (Streaming(index)) StopMusic();
        Channel& c = channels[index];
        c.started = false;
        c.paused = false;
        // Dropped only after the halt above, because the mixer may be playing from these samples.
        // The clip itself stays until the next Play or the end of the lease.
        c.pitched = {};
    }
};

namespace {

// The clock's zero point is arbitrary; only differences between two readings are used.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// ---- AudioChannel ----

namespace {

// A lease's channel while both the lease and the device live.
struct Leased {
    std::shared_ptr<Mixer> mixer;
    int index = -1;
    Mixer::Channel* channel = nullptr;
    explicit operator bool() const { return channel != nullptr; }
};

// Gives an empty Leased once the device is gone or the lease was moved from. A non-negative index
// must lie within the pool, as those from Acquire do.
Leased Lock(const std::weak_ptr<Mixer>& weak, int index) {
    auto mixer = weak.lock();
    if (!mixer || index < 0) return {};
    Mixer::Channel* channel = &mixer->channels[std::size_t(index)];
    return {std::move(mixer), index, channel};
}

// At its own speed: the mixer's music stream has no pitch.
void PlayStreamed(Leased& l, bool loop) {
    Mixer& m = *l.mixer;
    m.StopMusic();  // one stream at a time: a channel playing another one stops
    m.music.reset(Mix_LoadMUS(l.channel->clip->File().c_str()));
    if (!m.music) {
        Log::Error("Sound could not play: " + l.channel->clip->File().string() + ": " + Mix_GetError());
        return;
    }
    // Set before ApplyVolume, which touches the music volume only for the channel that owns the
    // stream.
    m.musicChannel = l.index;
    m.ApplyVolume(l.index);
    if (Mix_PlayMusic(m.music.get(), loop ? -1 : 0) < 0) {
        Log::Error(std::string("Sound could not play: ") + Mix_GetError());
        m.StopMusic();
        return;
    }
    l.channel->started = true;
    l.channel->startedAt = m.Now();
    l.channel->pausedFor = 0;
}

}  // namespace

AudioChannel::AudioChannel(std::weak_ptr<Mixer> mixer, int index) : mixer_(std::move(mixer)), index_(index) {}

AudioChannel::~AudioChannel() { Release(); }

AudioChannel::AudioChannel(AudioChannel&& other) noexcept
    : mixer_(std::move(other.mixer_)), index_(std::exchange(other.index_, -1)) {}

AudioChannel& AudioChannel::operator=(AudioChannel&& other) noexcept {
    // Without this check, a self-move would release the very channel being kept.
    if (this != &other) {
        Release();
        mixer_ = std::move(other.mixer_);
        index_ = std::exchange(other.index_, -1);
    }
    return *this;
}

void AudioChannel::Release() {
    if (Leased l = Lock(mixer_, index_)) {
        // Halting comes first because the reset below drops the clip. That reset also clears
        // leased, which returns the channel to the pool, and puts volume and pitch back to 1 for
        // the next lease.
        l.mixer->Halt(l.index);
        *l.channel = {};
    }
    mixer_.reset();
    index_ = -1;
}

void AudioChannel::Play(AudioClipPtr clip, float volume, bool loop) {
    Leased l = Lock(mixer_, index_);
    if (!l) return;
    // The old sound must stop before its clip is replaced, since this may be the last reference to
    // the samples.
    l.mixer->Halt(l.index);
    Mixer::Channel& c = *l.channel;
    c.clip = std::move(clip);
    c.volume = volume;
    c.loop = loop;
    // Clip, volume and loop are stored even when nothing can sound, but started stays false.
    if (!l.mixer->open || !c.clip) return;
    if (c.clip->Streamed()) {
        PlayStreamed(l, loop);
        return;
    }
    if (!c.clip->Native()) return;
    l.mixer->ApplyVolume(l.index);
    Mix_Chunk* chunk = c.clip->Native();
    // A pitch within 0.001 of 1 plays the clip's own samples and saves a resampling. If Resample
    // yields no chunk, the original is played instead.
    if (std::abs(c.pitch - 1.0f) > 0.001f) {
        c.pitched = Resample(*chunk, l.mixer->format, c.pitch);
        if (c.pitched.chunk) chunk = c.pitched.chunk.get();
    }
    if (Mix_PlayChannel(l.index, chunk, loop ? -1 : 0) < 0) {
        Log::Error(std::string("Sound could not play: ") + Mix_GetError());
        c.pitched = {};
        return;
    }
    c.started = true;
    c.startedAt = l.mixer->Now();
    c.pausedFor = 0;
}

void AudioChannel::Pause() {
    if (!IsPlaying()) return;
    // Not tested again, because IsPlaying has just found the lease valid.
    Leased l = Lock(mixer_, index_);
    l.mixer->Pause(l.index);
    l.channel->paused = true;
    l.channel->pausedAt = l.mixer->Now();
}

void AudioChannel::Resume() {
    Leased l = Lock(mixer_, index_);
    if (!l || !l.channel->started || !l.channel->paused) return;
    l.mixer->Resume(l.index);
    l.channel->paused = false;
    l.channel->pausedFor += l.mixer->Now() - l.channel->pausedAt;
}

void AudioChannel::Stop() {
    if (Leased l = Lock(mixer_, index_)) l.mixer->Halt(l.index);
}

bool AudioChannel::IsPlaying() const {
    Leased l = Lock(mixer_, index_);
    return l && l.mixer->open && l.channel->started && !l.channel->paused && l.mixer->Sounding(l.index);
}

bool AudioChannel::IsPaused() const {
    Leased l = Lock(mixer_, index_);
    return l && l.channel->started && l.channel->paused;
}

double AudioChannel::Position() const {
    Leased l = Lock(mixer_, index_);
    if (!l || !l.channel->started || l.mixer->Finished(l.index)) return 0;
    const Mixer::Channel& c = *l.channel;
    // While paused the time is frozen at pausedAt, as the current pause is not yet in pausedFor.
    const double now = c.paused ? c.pausedAt : l.mixer->Now();
    const double rate = c.clip->Streamed() ? 1.0 : c.pitch;
    // Started at 10 with 2 seconds paused, at pitch 1.5 and time 15, this gives (15 - 10 - 2) *
    // 1.5 = 4.5. In a 4 second clip that is 0.5 when looping, and is capped at 4 otherwise.
    const double t = std::max(0.0, (now - c.startedAt - c.pausedFor) * rate);
    const double length = c.clip->Length();
    // Guards the fmod below, which has no result for a length of 0.
    if (length <= 0) return 0;
    return c.loop ? std::fmod(t, length) : std::min(t, length);
}

void AudioChannel::SetVolume(float volume) {
    if (Leased l = Lock(mixer_, index_)) {
        l.channel->volume = volume;
        l.mixer->ApplyVolume(l.index);
    }
}

float AudioChannel::Volume() const {
    Leased l = Lock(mixer_, index_);
    return l ? l.channel->volume : 0.0f;
}

void AudioChannel::SetPitch(float pitch) {
    // The lower bound keeps the rate above zero: a pitch of 0 is stored as 0.1.
    if (Leased l = Lock(mixer_, index_)) l.channel->pitch = std::clamp(pitch, 0.1f, 4.0f);
}

float AudioChannel::Pitch() const {
    Leased l = Lock(mixer_, index_);
    return l ? l.channel->pitch : 1.0f;
}

// ---- AudioDevice ----

AudioDevice::AudioDevice(const AudioOptions& options) : mixer_(std::make_shared<Mixer>()) {
    Mixer& m = *mixer_;
    m.clock = options.clock ? options.clock : SteadySeconds;
    // Done before anything can fail, so a silent device still leases channels; a request for 0
    // gives 1.
    m.channels.resize(std::size_t(std::max(1, options.channels)));
    if (options.headless) {
        // The driver is chosen when the subsystem starts, so the hint must come before
        // SDL_InitSubSystem. The other branch undoes the override that an earlier headless device
        // left in the process.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("Sound is off, no audio device: ") + SDL_GetError());
        return;
    }
    m.audioStarted = true;
    // OGG decoding is optional: WAV clips still play without it.
    Mix_Init(MIX_INIT_OGG);
    // The dummy driver's thread sleeps one buffer's time between mixes, and closing the device
    // waits for it: a short buffer lets a headless run end at once. Nobody hears it underrun.
    const int bufferFrames = options.headless ? 128 : 1024;
    if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, bufferFrames) != 0) {
        Log::Error(std::string("Sound is off, the mixer could not open: ") + Mix_GetError());
        // The destructor calls Mix_Quit only when open is set, so this path does it here.
        Mix_Quit();
        return;
    }
    int frequency = 0, outChannels = 0;
    Uint16 format = 0;
    // The device may have opened with other settings than requested; clip lengths and resampling
    // need the real ones.
    Mix_QuerySpec(&frequency, &format, &outChannels);
    m.format = {frequency, format, outChannels};
    // Gives SDL_mixer as many channels as the pool, so that each index is a valid channel number.
    Mix_AllocateChannels(int(m.channels.size()));
    m.open = true;
}

AudioDevice::~AudioDevice() = default;

bool AudioDevice::IsOpen() const { return mixer_->open; }

AudioClipPtr AudioDevice::LoadClip(const std::filesystem::path& file) {
    if (!mixer_->open) return nullptr;
    // Opening a sound as a stream reads only its header, which tells its length.
    if (std::unique_ptr<Mix_Music, MusicDeleter> probe{Mix_LoadMUS(file.c_str())}) {
        const double seconds = Mix_MusicDuration(probe.get());
        // Exactly 8 seconds is streamed, 7.9 is decoded. An unknown duration is reported as
        // negative, so such a file is decoded too, as is one that could not be opened as a stream.
        if (seconds >= kStreamedSeconds) return std::make_shared<const AudioClip>(file, seconds);
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        Log::Error("Sound could not be read: " + file.string() + ": " + Mix_GetError());
        return nullptr;
    }
    return std::make_shared<const AudioClip>(chunk, ChunkSeconds(*chunk, mixer_->format));
}

AudioChannel AudioDevice::Acquire() {
    for (std::size_t i = 0; i < mixer_->channels.size(); ++i) {
        if (!mixer_->channels[i].leased) {
            mixer_->channels[i].leased = true;
            // Replaces the mixer volume left by the previous lease with the fresh Channel's 1
            // times the master.
            mixer_->ApplyVolume(int(i));
            return AudioChannel(mixer_, int(i));
        }
    }
    // Logged once in the device's life, even if channels are freed and run out again.
    if (!mixer_->exhaustionLogged) {
        Log::Error("All " + std::to_string(mixer_->channels.size()) + " audio channels are in use; more sources stay silent");
        mixer_->exhaustionLogged = true;
    }
    return {};
}

int AudioDevice::FreeChannels() const {
    return int(std::count_if(mixer_->channels.begin(), mixer_->channels.end(),
                             [](const Mixer::Channel& c) { return !c.leased; }));
}

void AudioDevice::SetMasterVolume(float volume) {
    mixer_->master = std::clamp(volume, 0.0f, 1.0f);
    // SDL_mixer holds only the product of both volumes, so a new master has to be applied to each
    // channel again.
    for (std::size_t i = 0; i < mixer_->channels.size(); ++i) mixer_->ApplyVolume(int(i));
}

float AudioDevice::MasterVolume() const { return mixer_->master; }

}  // namespace pawpath::sdl
