#pragma once
// The music and effect player of every screen, found or created on first use and kept for the
// run. One source plays music, one plays pitch-varied effects, and a fixed pool of nine plays
// the effects of PlaySound, so up to nine overlap without creating sources during play. Clips
// are loaded as "Audios/" + name on every call; a missing one plays silence.
//
// The single switch "IsMute" (1 = sound allowed) silences music and effects together; turning it
// off stops nothing by itself, and turning it on restarts nothing.
#include <span>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "platform/audio/AudioSource.h"

namespace pawpath {

class SoundManager : public Singleton<SoundManager> {
public:
    SoundManager() = default;
    SoundManager(const SoundManager& other) = default;

    Ref<AudioSource> efxSource;    // RandomizeSfx
    Ref<AudioSource> musicSource;
    float lowPitchRange = 0.95f;
    float highPitchRange = 1.05f;

    // Plays the effect on the first idle source of the pool; dropped when all nine are busy,
    // before the first frame (empty pool) or while the switch is off.
    void PlaySound(std::string_view name, float volume);

    // With the switch on: restarts the music source with this clip at volume 0.75, looping.
    void PlayMusic(std::string_view name);
    // With the switch on: stops the music and sets this clip, looping, without playing it.
    void LoadMusic(std::string_view musicName);
    void PlayLoadedMusic();
    void stopMusic();  // regardless of the switch
    void PauseMusic();
    void ResumeMusic();  // continues a paused clip where it stopped
    void PauseMusic(bool value);  // pause (true) or un-pause (false)
    // True when the music source's playback position is not zero.
    bool IsPausedMusic() const;

    // One of the clips at random on efxSource, at a random pitch within the band; ignores the
    // switch. An empty list is refused with an error line.
    void RandomizeSfx(std::span<const sdl::AudioClipPtr> clips);

    bool canPlayMusic() const;
    bool canPlaySound() const;
    // Both write the one switch and flush the store at once.
    void setCanPlayMusic(bool value);
    void setCanPlaySound(bool value);

    void SetMusicVolume(float value);
    void SetSoundVolume(float value);  // every source of the pool

    // The effect pool in creation order (empty before the first frame).
    const std::vector<Ref<AudioSource>>& Pool() const { return _audioSourceList; }

protected:
    void Awake() override;
    void Start() override;
    void RemapRefs(const CloneMap& map) override;

private:
    std::vector<Ref<AudioSource>> _audioSourceList;
    int _audioSourceNum = 9;
};

}  // namespace pawpath
