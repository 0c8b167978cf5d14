/*
 * Drives music and effects through audio sources attached to the manager's own object. Awake makes
 * the music source and the one for randomised effects; Start adds the listener and the pool that
 * PlaySound draws on, so music can be set up earlier than pooled effects can play. The play, load,
 * pause and resume calls read the stored switch afresh each time and return without effect while
 * it is off.
 */
#include "core/SoundManager.h"

#include <string>

#include "core/CommonDefine.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/GameObject.h"
#include "platform/services/InlineText.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace pawpath {
namespace {

constexpr float kMusicVolume = 0.75f;

sdl::AudioClipPtr LoadAudio(std::string_view name) { return AudioBackend::LoadClip(InlineText<64>("Audios/", name)); }

// The switch: 1 (the default) allows sound, 0 silences music and effects alike.
bool SoundAllowed() { return KeyValueStore::Shared().ReadInt(CommonDefine::Key_Sound, 1) != 0; }

void StoreSoundAllowed(bool value) {
    KeyValueStore& store = KeyValueStore::Shared();
    store.WriteInt(CommonDefine::Key_Sound, value ? 1 : 0);
    store.Flush();
}

}  // namespace

// A copy of the manager's object already carries its sources (remapped to the copies).
void SoundManager::Awake() {
    if (efxSource && musicSource) return;
    efxSource = &GetGameObject().AddComponent<AudioSource>();
    musicSource = &GetGameObject().AddComponent<AudioSource>();
    // Both are made without a clip, so playing on start could only replay what a caller set
    // before the first frame: LoadMusic would start the music and PlayMusic restart it.
    efxSource->playOnStart = false;
    musicSource->playOnStart = false;
}

void SoundManager::Start() {
    if (!GetGameObject().GetComponent<AudioListener>()) GetGameObject().AddComponent<AudioListener>();
    // A copied manager arrives with its pool filled; without this check it would grow to eighteen
    // sources.
    if (!_audioSourceList.empty()) return;
    _audioSourceList.reserve(std::size_t(_audioSourceNum));
    for (int i = 0; i < _audioSourceNum; ++i) {
        AudioSource& source = GetGameObject().AddComponent<AudioSource>();
        source.playOnStart = false;
        source.SetVolume(1);
        source.SetLoop(false);
        _audioSourceList.emplace_back(&source);
    }
}

// The copied references must be moved to the copy's own sources, or the copy would go on
// controlling those of the original.
void SoundManager::RemapRefs(const CloneMap& map) {
    map.Remap(efxSource);
    map.Remap(musicSource);
    for (Ref<AudioSource>& source : _audioSourceList) map.Remap(source);
}

void SoundManager::PlaySound(std::string_view name, float volume) {
    if (!canPlaySound()) return;
    // The clip is loaded before an idle source is looked for, so a call dropped for lack of one
    // still costs the load.
    sdl::AudioClipPtr clip = LoadAudio(name);
    for (const Ref<AudioSource>& ref : _audioSourceList) {
        AudioSource* source = ref.Get();
        // Destroyed sources are passed over as well as busy ones.
        if (!source || source->IsPlaying()) continue;
        source->SetVolume(volume);
        // Moving the clip inside the loop is fine because the function returns right after this
        // source starts.
        source->SetClip(std::move(clip));
        source->Play();
        return;
    }
}

void SoundManager::PlayMusic(std::string_view name) {
    if (!canPlayMusic() || !musicSource) return;
    musicSource->Stop();
    musicSource->SetClip(LoadAudio(name));
    // Set on each start, so an earlier SetMusicVolume does not carry over to the next PlayMusic.
    // LoadMusic leaves the volume as it is.
    musicSource->SetVolume(kMusicVolume);
    musicSource->SetLoop(true);
    musicSource->Play();
}

void SoundManager::LoadMusic(std::string_view musicName) {
    // A load refused by the switch is not remembered: if sound is allowed later, PlayLoadedMusic
    // plays whatever clip the source had before.
    if (!canPlayMusic() || !musicSource) return;
    musicSource->Stop();
    musicSource->SetClip(LoadAudio(musicName));
    musicSource->SetLoop(true);
}

void SoundManager::PlayLoadedMusic() {
    if (canPlayMusic() && musicSource) musicSource->Play();
}

void SoundManager::stopMusic() {
    if (musicSource) musicSource->Stop();
}

void SoundManager::PauseMusic() {
    // With the switch off, this leaves even music that is still playing alone; stopMusic is the
    // call that works then.
    if (canPlayMusic() && musicSource) musicSource->Pause();
}

// Resuming music that is already playing leaves it alone rather than restarting it.
void SoundManager::ResumeMusic() {
    if (!canPlayMusic() || !musicSource) return;
    if (musicSource->IsPaused()) {
        musicSource->UnPause();
    } else if (!musicSource->IsPlaying()) {
        musicSource->Play();
    }
}

// Unlike ResumeMusic, passing false only un-pauses and has no fallback to Play for a stopped
// source.
void SoundManager::PauseMusic(bool value) {
    if (!canPlayMusic() || !musicSource) return;
    if (value) {
        musicSource->Pause();
    } else {
        musicSource->UnPause();
    }
}

bool SoundManager::IsPausedMusic() const { return musicSource && musicSource->Time() != 0.0; }

void SoundManager::RandomizeSfx(std::span<const sdl::AudioClipPtr> clips) {
    if (clips.empty()) {
        Log::Error("RandomizeSfx needs at least one clip; nothing played");
        return;
    }
    if (!efxSource) return;
    const int index = Random::Range(0, int(clips.size()));
    // The pitch stays on the source, so it is drawn anew for each effect.
    efxSource->SetPitch(Random::Range(lowPitchRange, highPitchRange));
    efxSource->SetClip(clips[std::size_t(index)]);
    // All calls share this one source, so a new effect takes it over from one still sounding,
    // where PlaySound would let them overlap.
    efxSource->Play();
}

bool SoundManager::canPlayMusic() const { return SoundAllowed(); }
bool SoundManager::canPlaySound() const { return SoundAllowed(); }
void SoundManager::setCanPlayMusic(bool value) { StoreSoundAllowed(value); }
void SoundManager::setCanPlaySound(bool value) { StoreSoundAllowed(value); }

void SoundManager::SetMusicVolume(float value) {
    if (musicSource) musicSource->SetVolume(value);
}

// Changes the sources as they are now; PlaySound overwrites the value with its own volume on the
// next effect.
void SoundManager::SetSoundVolume(float value) {
    for (const Ref<AudioSource>& source : _audioSourceList)
        if (source) source->SetVolume(value);
}

}  // namespace pawpath
