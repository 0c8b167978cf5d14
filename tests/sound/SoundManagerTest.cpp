/*
 * Tests the game's sound manager through its public calls, with generated clips and a clock moved
 * by hand. Effects go to a pool of nine sources that is filled in the manager's first frame, while
 * music has a source of its own. Both ask a stored switch before they play, so many tests change
 * the store first and then look at what the sources do. The order of request, frame and clock step
 * matters throughout, because positions are computed from the clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "SoundRig.h"
#include "core/AudiosName.h"
#include "core/CommonDefine.h"
#include "core/SoundManager.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace pawpath::testing {
namespace {

// Starts with the manager created and its pool filled. Tests of the time before that first frame
// use other fixtures.
class SoundManagerTest : public SoundRig {
protected:
    void SetUp() override {
        SoundRig::SetUp();
        sound_ = SoundManager::Instance();
        engine_.Step(0.02f);  // the first frame fills the pool
    }

    // Counts busy pool sources only; the music and efx sources are left out, so music can play
    // without changing the result.
    int PoolPlaying() const {
        const auto& pool = sound_->Pool();
        return int(std::count_if(pool.begin(), pool.end(), [](const Ref<AudioSource>& s) { return s->IsPlaying(); }));
    }

    // Writes the switch straight into the store, 0 for muted and 1 for on, so these tests do not
    // rely on the setter that is tested separately.
    void Mute(bool muted) { store_.Store().WriteInt(CommonDefine::Key_Sound, muted ? 0 : 1); }

    SoundManager* sound_ = nullptr;
};

// The 2 are the music and the efx source, the 9 are the pool. The size is checked again after a
// scene load and another frame, since filling the pool a second time would leave 18.
TEST_F(SoundManagerTest, CreatedOnDemandWithItsSourcesAndSurvivesSceneLoads) {
    GameObject& holder = sound_->GetGameObject();
    EXPECT_EQ(holder.Name(), "SoundManager");
    EXPECT_EQ(CountObjectsOfType<AudioSource>(), 2 + 9);
    EXPECT_EQ(CountObjectsOfType<AudioListener>(), 1);
    EXPECT_EQ(sound_->Pool().size(), 9u);
    for (const Ref<AudioSource>& source : sound_->Pool()) {
        EXPECT_FALSE(source->playOnStart);
        EXPECT_FALSE(source->Loop());
        EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    }

    SceneManager::Register("Title", [] {});
    SceneManager::LoadScene("Title");
    engine_.Step(0.02f);
    EXPECT_EQ(SoundManager::Instance(), sound_);
    EXPECT_EQ(sound_->Pool().size(), 9u);
}

// Clips last 3 s and the clock stands still here, so no source falls idle between presses: nine
// fill the pool and the tenth finds none.
TEST_F(SoundManagerTest, NinePressesPlayAndTheTenthIsDropped) {
    for (int press = 0; press < 10; ++press) sound_->PlaySound(AudiosName::SE_BUTTON, 1);
    EXPECT_EQ(PoolPlaying(), 9);
    EXPECT_FALSE(sound_->efxSource->IsPlaying());
    EXPECT_FALSE(sound_->musicSource->IsPlaying());
    EXPECT_EQ(CountObjectsOfType<AudioSource>(), 2 + 9) << "no source is made during play";

    // The tenth found no idle source; once one is free again the next effect takes exactly it.
    sound_->Pool()[4]->Stop();
    sound_->PlaySound(AudiosName::SE_CLEAR, 0.5f);
    EXPECT_EQ(PoolPlaying(), 9);
    EXPECT_EQ(sound_->Pool()[4]->Clip(), Clip("SE_Clear"));
    EXPECT_FLOAT_EQ(sound_->Pool()[4]->Volume(), 0.5f);
}

// The search begins at the front for each effect: the first source is busy by the second call, so
// that effect lands on the next one.
TEST_F(SoundManagerTest, EffectsTakeTheFirstIdleSourceInOrder) {
    sound_->PlaySound(AudiosName::SE_BUTTON, 1);
    sound_->PlaySound(AudiosName::SE_SELECT, 1);
    const auto& pool = sound_->Pool();
    EXPECT_EQ(pool[0]->Clip(), Clip("SE_Button"));
    EXPECT_EQ(pool[1]->Clip(), Clip("SE_Select"));
    EXPECT_FALSE(pool[2]->IsPlaying());
}

// The clip has to be looked up before a source is claimed; a failed lookup leaves the first source
// free for the effect that follows.
TEST_F(SoundManagerTest, MissingClipPlaysSilenceAndTakesNoSource) {
    sound_->PlaySound("SE_NoSuchClip", 1);
    EXPECT_EQ(PoolPlaying(), 0);
    sound_->PlaySound(AudiosName::SE_BUTTON, 1);
    EXPECT_TRUE(sound_->Pool()[0]->IsPlaying());
}

// No frame is stepped, so the pool is still empty and the request must pass without making a
// source or crashing.
TEST(SoundManagerBeforeFirstFrame, EffectIsDroppedByTheEmptyPool) {
    Engine engine;
    SoundManager* sound = SoundManager::Instance();
    sound->PlaySound(AudiosName::SE_BUTTON, 1);
    EXPECT_TRUE(sound->Pool().empty());
}

// The board may make the manager and start its music in one step, before the manager's first frame.
class MusicBeforeTheFirstFrame : public SoundRig {};

// The manager's first frame must leave earlier requests alone. PlayMusic gives 0.5 + 0.5 = 1.0 s
// of position, where a restart in that frame would give 0.5; LoadMusic must stay silent at 0.
TEST_F(MusicBeforeTheFirstFrame, IsNeitherRestartedNorStartedByIt) {
    struct Case {
        const char* what;
        // A pointer to member lets both requests go through the same steps.
        void (SoundManager::*request)(std::string_view);
        bool playing;
        double secondsIn;  // after 0.5 s, the first frame, and 0.5 s more
    };
    for (const Case& c : {Case{"PlayMusic", &SoundManager::PlayMusic, true, 1.0},
                          Case{"LoadMusic", &SoundManager::LoadMusic, false, 0.0}}) {
        Engine engine;  // a new manager each time
        SoundManager* sound = SoundManager::Instance();
        (sound->*c.request)(AudiosName::BGM_01);
        now_ += 0.5;
        engine.Step(0.02f);
        now_ += 0.5;
        EXPECT_EQ(sound->musicSource->IsPlaying(), c.playing) << c.what;
        EXPECT_NEAR(sound->musicSource->Time(), c.secondsIn, 1e-6) << c.what;
    }
}

TEST_F(SoundManagerTest, PlayMusicRestartsFromTheStartAtThreeQuarterVolume) {
    sound_->PlayMusic(AudiosName::BGM_01);
    now_ += 1.25;
    EXPECT_NEAR(sound_->musicSource->Time(), 1.25, 1e-6);
    // Moves the volume off its music level, so the 0.75 found below must have been set by the next
    // PlayMusic.
    sound_->SetMusicVolume(1);  // as after an ad

    sound_->PlayMusic(AudiosName::SE_CLEAR);
    AudioSource& music = *sound_->musicSource;
    EXPECT_TRUE(music.IsPlaying());
    // The earlier track had reached 1.25 s; the new request starts from zero even though music was
    // already playing.
    EXPECT_DOUBLE_EQ(music.Time(), 0.0);
    EXPECT_FLOAT_EQ(music.Volume(), 0.75f);
    EXPECT_TRUE(music.Loop());
    EXPECT_EQ(music.Clip(), Clip("SE_Clear"));
}

// Unlike PlayMusic, loading keeps the volume that was set before, here 0.3, and waits for
// PlayLoadedMusic.
TEST_F(SoundManagerTest, LoadMusicSetsTheClipWithoutPlayingIt) {
    sound_->SetMusicVolume(0.3f);
    sound_->LoadMusic(AudiosName::BGM_01);
    AudioSource& music = *sound_->musicSource;
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_TRUE(music.Loop());
    EXPECT_FLOAT_EQ(music.Volume(), 0.3f);
    sound_->PlayLoadedMusic();
    EXPECT_TRUE(music.IsPlaying());
}

// The 2.0 s spent paused are not counted, so the position is 0.5 + 0.25 = 0.75. PauseMusic(true)
// and PauseMusic(false) then act as a pause and a resume.
TEST_F(SoundManagerTest, PauseAndResumeContinueWhereTheMusicStopped) {
    sound_->PlayMusic(AudiosName::BGM_01);
    now_ += 0.5;
    sound_->PauseMusic();
    now_ += 2.0;
    EXPECT_FALSE(sound_->musicSource->IsPlaying());
    EXPECT_TRUE(sound_->IsPausedMusic());
    sound_->ResumeMusic();
    now_ += 0.25;
    EXPECT_NEAR(sound_->musicSource->Time(), 0.75, 1e-6);

    sound_->PauseMusic(true);
    EXPECT_FALSE(sound_->musicSource->IsPlaying());
    sound_->PauseMusic(false);
    EXPECT_TRUE(sound_->musicSource->IsPlaying());

    sound_->stopMusic();
    // After a stop the music is neither playing nor paused, so a later resume has nothing to pick
    // up.
    EXPECT_FALSE(sound_->IsPausedMusic());
}

TEST_F(SoundManagerTest, MutedSwitchSilencesEverythingAndIgnoresPauseAndResume) {
    Mute(true);
    EXPECT_FALSE(sound_->canPlaySound());
    EXPECT_FALSE(sound_->canPlayMusic());
    sound_->PlaySound(AudiosName::SE_BUTTON, 1);
    sound_->PlayMusic(AudiosName::BGM_01);
    sound_->LoadMusic(AudiosName::BGM_01);
    sound_->PlayLoadedMusic();
    EXPECT_EQ(PoolPlaying(), 0);
    EXPECT_FALSE(sound_->musicSource->IsPlaying());
    // While muted, the music requests return before they touch the source: not even the clip is
    // set.
    EXPECT_EQ(sound_->musicSource->Clip(), nullptr);

    // Music started before the switch went off keeps its state through pause and resume requests.
    struct Case {
        const char* what;
        bool startPaused;
        std::function<void(SoundManager&)> request;
    };
    // Each request is paired with the state it would change if it were obeyed: pausing with
    // playing music, resuming with paused music.
    const std::vector<Case> cases{
        {"PauseMusic()", false, [](SoundManager& s) { s.PauseMusic(); }},
        {"PauseMusic(true)", false, [](SoundManager& s) { s.PauseMusic(true); }},
        {"ResumeMusic()", true, [](SoundManager& s) { s.ResumeMusic(); }},
        {"PauseMusic(false)", true, [](SoundManager& s) { s.PauseMusic(false); }},
    };
    for (const Case& c : cases) {
        // The switch must be on while the starting state is set up, since PlayMusic and PauseMusic
        // are ignored when muted.
        Mute(false);
        sound_->PlayMusic(AudiosName::BGM_01);
        if (c.startPaused) sound_->PauseMusic();
        Mute(true);
        c.request(*sound_);
        EXPECT_EQ(sound_->musicSource->IsPaused(), c.startPaused) << c.what;
        EXPECT_EQ(sound_->musicSource->IsPlaying(), !c.startPaused) << c.what;
    }

    sound_->stopMusic();  // obeyed whatever the switch says
    EXPECT_FALSE(sound_->musicSource->IsPlaying());
    EXPECT_FALSE(sound_->musicSource->IsPaused());
}

// Stopping and switching are separate steps: turning the switch back on allows music again, but it
// takes a new PlayMusic to start it.
TEST_F(SoundManagerTest, SwitchingSoundOnRestartsNoMusic) {
    sound_->PlayMusic(AudiosName::BGM_01);
    sound_->setCanPlaySound(false);
    sound_->stopMusic();  // what the sound button does when switching off
    sound_->setCanPlaySound(true);
    EXPECT_TRUE(sound_->canPlayMusic());
    EXPECT_FALSE(sound_->musicSource->IsPlaying());
    sound_->PlayMusic(AudiosName::BGM_01);
    EXPECT_TRUE(sound_->musicSource->IsPlaying());
}

TEST_F(SoundManagerTest, SetCanPlaySoundWritesTheSwitchAndFlushesItIntoTheMainFile) {
    const std::filesystem::path file = dir_.Path() / "store.sqlite";
    const std::filesystem::path mainOnly = dir_.Path() / "copy.sqlite";
    // Puts a store on disk in place of the in-memory one for this test, because flushing can only
    // be seen in a file.
    ScopedSharedStore onDisk(KeyValueStore::Open(file));
    // Goes both ways and back, so a setter that writes one fixed value or flushes only the first
    // time would fail.
    for (bool value : {false, true, false}) {
        sound_->setCanPlaySound(value);
        EXPECT_EQ(onDisk.Store().ReadInt(CommonDefine::Key_Sound, -1), value ? 1 : 0);
        // The main file alone, without its write-ahead log, holds the value only once flushed.
        std::filesystem::copy_file(file, mainOnly, std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(KeyValueStore::Open(mainOnly)->ReadInt(CommonDefine::Key_Sound, -1), value ? 1 : 0);
        std::filesystem::remove(mainOnly);
        // Opening the copy can leave side files next to it; left in place, they could be applied
        // to the next round's copy.
        std::filesystem::remove(dir_.Path() / "copy.sqlite-wal");
        std::filesystem::remove(dir_.Path() / "copy.sqlite-shm");
    }
    // Sound and music share one key, so the music setter turns the same switch back on.
    sound_->setCanPlayMusic(true);
    EXPECT_EQ(onDisk.Store().ReadInt(CommonDefine::Key_Sound, -1), 1);
}

TEST_F(SoundManagerTest, RandomizeSfxPicksAClipOfTheListAtAPitchInTheBand) {
    // A fixed seed makes the forty draws repeat from run to run, so the check that both clips turn
    // up cannot fail by chance.
    Random::Seed(7);
    const std::vector<sdl::AudioClipPtr> clips{Clip("SE_Button"), Clip("SE_Select")};
    std::vector<int> picked(clips.size());
    Mute(true);  // not consulted
    for (int i = 0; i < 40; ++i) {
        sound_->RandomizeSfx(clips);
        AudioSource& efx = *sound_->efxSource;
        EXPECT_TRUE(efx.IsPlaying());
        EXPECT_GE(efx.Pitch(), 0.95f);
        EXPECT_LE(efx.Pitch(), 1.05f);
        const auto at = std::find(clips.begin(), clips.end(), efx.Clip());
        ASSERT_NE(at, clips.end());
        // The iterator's distance from the start is the clip's index, which serves as the index of
        // its counter.
        ++picked[std::size_t(at - clips.begin())];
    }
    EXPECT_GT(picked[0], 0);
    EXPECT_GT(picked[1], 0);

    Log::Capture log;
    // The last random effect is still playing; without this stop the final check could not tell
    // that the empty list started nothing.
    sound_->efxSource->Stop();
    sound_->RandomizeSfx({});
    EXPECT_TRUE(log.ContainsError("RandomizeSfx needs at least one clip; nothing played"));
    EXPECT_FALSE(sound_->efxSource->IsPlaying());
}

// The volume applies to pool sources only; the music source stays at its initial 1.0.
TEST_F(SoundManagerTest, SoundVolumeReachesEveryPoolSource) {
    sound_->SetSoundVolume(0.4f);
    for (const Ref<AudioSource>& source : sound_->Pool()) EXPECT_FLOAT_EQ(source->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(sound_->musicSource->Volume(), 1.0f);
}

}  // namespace
}  // namespace pawpath::testing
