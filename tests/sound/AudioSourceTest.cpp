/*
 * Drives single audio sources on the rig's dummy device and reads back what they report. Time
 * passes only where a test adds to now_, so playback positions are exact sums and not
 * measurements. Engine steps matter for the first frame, where a source may start by itself, while
 * Play, Pause and Stop show their effect at once.
 */
#include <gtest/gtest.h>

#include "SoundRig.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"

namespace pawpath::testing {
namespace {

using AudioSourceTest = SoundRig;

// The clock gains 0.5 s playing, 1.0 s paused and 0.25 s playing again; the pause must not count,
// so the position ends at 0.5 + 0.25 = 0.75.
TEST_F(AudioSourceTest, PlaysPausesAndReportsItsPosition) {
    AudioSource& source = GameObject::Create("speaker").AddComponent<AudioSource>();
    // Switched off before the first step, which would otherwise start the clip and spoil the check
    // that nothing plays yet.
    source.playOnStart = false;
    source.SetClip(Clip("SE_Clear"));
    engine_.Step(0.02f);
    EXPECT_FALSE(source.IsPlaying());

    source.Play();
    now_ += 0.5;
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.5, 1e-6);
    source.Pause();
    now_ += 1.0;
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    EXPECT_NEAR(source.Time(), 0.5, 1e-6);
    source.UnPause();
    now_ += 0.25;
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.75, 1e-6);
    source.Play();  // from the beginning again
    EXPECT_DOUBLE_EQ(source.Time(), 0.0);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    // Stop discards the position, unlike Pause, so there is nothing left for UnPause to resume.
    source.UnPause();  // nothing to continue
    EXPECT_FALSE(source.IsPlaying());
}

// Setting a clip starts nothing in either case; the flag is read when the first frame runs, so it
// can still be changed until then.
TEST_F(AudioSourceTest, PlayOnStartFlagDecidesTheFirstFrame) {
    for (bool playOnStart : {true, false}) {
        AudioSource& source = GameObject::Create("speaker").AddComponent<AudioSource>();
        source.playOnStart = playOnStart;
        source.SetClip(Clip("SE_Button"));
        EXPECT_FALSE(source.IsPlaying());
        engine_.Step(0.02f);
        EXPECT_EQ(source.IsPlaying(), playOnStart);
    }
}

// Volume is held to the range 0 to 1. Pitch scales the position as well: 0.5 s of clock at pitch 2
// is 1.0 s of clip.
TEST_F(AudioSourceTest, VolumeIsClampedAndPitchSetsThePace) {
    AudioSource& source = GameObject::Create("speaker").AddComponent<AudioSource>();
    source.SetVolume(1.7f);
    EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
    source.SetVolume(-0.2f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.0f);
    source.SetPitch(2.0f);
    source.SetClip(Clip("SE_Clear"));
    source.Play();
    now_ += 0.5;
    EXPECT_NEAR(source.Time(), 1.0, 1e-6);
}

TEST_F(AudioSourceTest, ChannelIsLeasedPerSourceAndHandedBackOnDestroy) {
    // Compared with the count at the start, not a fixed number, so the test does not depend on how
    // many channels the device has.
    const int free = device_.FreeChannels();
    GameObject& speaker = GameObject::Create("speaker");
    AudioSource& source = speaker.AddComponent<AudioSource>();
    source.SetClip(Clip("SE_Clear"));
    source.SetLoop(true);
    GameObject& copy = GameObject::Instantiate(speaker);
    // One channel for the original and one for the copy, both taken before anything plays.
    EXPECT_EQ(device_.FreeChannels(), free - 2);

    AudioSource* copied = copy.GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->Loop());
    EXPECT_EQ(copied->Clip(), source.Clip());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FALSE(copied->IsPlaying());  // its own channel, not the original's

    GameObject::DestroyImmediate(&speaker);
    GameObject::DestroyImmediate(&copy);
    EXPECT_EQ(device_.FreeChannels(), free);
}

// Deactivating the object has to stop its source at once, without waiting for a frame.
TEST_F(AudioSourceTest, HidingTheObjectSilencesIt) {
    GameObject& speaker = GameObject::Create("speaker");
    AudioSource& source = speaker.AddComponent<AudioSource>();
    source.SetClip(Clip("SE_Clear"));
    source.Play();
    speaker.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, WithoutADeviceEverythingIsSilent) {
    // Replaces the rig's backend with an empty one until the end of the test, so sources get no
    // channel and clips load as null.
    ScopedAudioBackend none(nullptr, nullptr);
    AudioSource& source = GameObject::Create("speaker").AddComponent<AudioSource>();
    source.SetClip(Clip("SE_Clear"));
    engine_.Step(0.02f);
    source.Play();
    EXPECT_FALSE(source.HasChannel());
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 0.0);
    EXPECT_EQ(AudioBackend::LoadClip("Audios/SE_Clear"), nullptr);
}

// The listener's volume is set through a static call and lands on the device's master volume,
// apart from the volume of any one source.
TEST_F(AudioSourceTest, ListenerVolumeScalesTheDevice) {
    GameObject::Create("ear").AddComponent<AudioListener>();
    AudioListener::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(device_.MasterVolume(), 0.25f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.25f);
}

}  // namespace
}  // namespace pawpath::testing
