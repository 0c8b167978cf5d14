/*
 * Checks channel state, clip loading and the channel pool of AudioDevice without audible output.
 * The fixture hands the device a clock that reads now_, so a test plays a clip, moves now_ forward
 * and compares the position exactly, with no waiting. Two tests build their own device instead:
 * one lets a clip run out in real time, the other has no working audio driver at all.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "TestSupport.h"
#include "platform/sdl/Audio.h"

namespace pawpath::sdl {
namespace {

// A mixer on SDL's dummy driver with a clock the test moves by hand.
class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteWav(dir_.Path() / "tone.wav", 2.0);
        // The clock captures the fixture and reads now_, which is declared before device_ and so
        // is still there while the device is destroyed. The four channels are the number the pool
        // test runs out of.
        device_ = std::make_unique<AudioDevice>(AudioOptions{.headless = true, .channels = 4, .clock = [this] { return now_; }});
        ASSERT_TRUE(device_->IsOpen());
        clip_ = device_->LoadClip(dir_.Path() / "tone.wav");
        ASSERT_NE(clip_, nullptr);
    }

    test::TempDir dir_;
    double now_ = 100.0;
    std::unique_ptr<AudioDevice> device_;
    AudioClipPtr clip_;
};

// Position counts playing time only: 0.5 s before the pause, nothing for the 0.7 s paused, then
// 0.25 s more makes 0.75. Stop sets it back to 0.
TEST_F(SdlAudio, PositionFollowsPlayPauseResumeAndStop) {
    EXPECT_NEAR(clip_->Length(), 2.0, 0.001);
    AudioChannel channel = device_->Acquire();
    ASSERT_TRUE(channel.Valid());
    EXPECT_FALSE(channel.IsPlaying());
    channel.Play(clip_, 1.0f, false);
    EXPECT_TRUE(channel.IsPlaying());
    EXPECT_DOUBLE_EQ(channel.Position(), 0.0);
    now_ += 0.5;
    EXPECT_NEAR(channel.Position(), 0.5, 1e-9);
    channel.Pause();
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_TRUE(channel.IsPaused());
    now_ += 0.7;
    EXPECT_NEAR(channel.Position(), 0.5, 1e-9);
    channel.Resume();
    EXPECT_TRUE(channel.IsPlaying());
    now_ += 0.25;
    EXPECT_NEAR(channel.Position(), 0.75, 1e-9);
    channel.Stop();
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_DOUBLE_EQ(channel.Position(), 0.0);
}

TEST_F(SdlAudio, LoopWrapsAndPitchSpeedsUp) {
    struct Case {
        bool loop;
        float pitch;
        double elapsed, position;
    };
    // Position is elapsed time times pitch, wrapped at the clip's 2 s when looping: 2.5 gives 0.5,
    // 0.4 * 2 gives 0.8, and 4.4 * 0.5 = 2.2 gives 0.2. The channel is handed back at the end of
    // each round.
    for (const Case& c : {Case{true, 1.0f, 2.5, 0.5}, Case{false, 2.0f, 0.4, 0.8}, Case{true, 0.5f, 4.4, 0.2}}) {
        AudioChannel channel = device_->Acquire();
        channel.SetPitch(c.pitch);
        channel.Play(clip_, 0.5f, c.loop);
        now_ += c.elapsed;
        EXPECT_TRUE(channel.IsPlaying());
        EXPECT_NEAR(channel.Position(), c.position, 1e-6) << "loop " << c.loop << " pitch " << c.pitch;
        EXPECT_FLOAT_EQ(channel.Pitch(), c.pitch);
    }
}

// A null clip is accepted, and even with looping on the channel does not count as playing.
TEST_F(SdlAudio, EmptyClipPlaysSilence) {
    AudioChannel channel = device_->Acquire();
    channel.Play(nullptr, 1.0f, true);
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_DOUBLE_EQ(channel.Position(), 0.0);
}

TEST_F(SdlAudio, ChannelsAreAFixedPoolHandedBackWhenReleased) {
    std::vector<AudioChannel> leased;
    for (int i = 0; i < 4; ++i) leased.push_back(device_->Acquire());
    EXPECT_EQ(device_->FreeChannels(), 0);
    // Capturing starts before the fifth Acquire, because that call is what logs the error.
    Log::Capture log;
    AudioChannel extra = device_->Acquire();
    EXPECT_FALSE(extra.Valid());
    extra.Play(clip_, 1.0f, false);
    EXPECT_FALSE(extra.IsPlaying());
    EXPECT_TRUE(log.ContainsError("All 4 audio channels are in use; more sources stay silent"));
    leased[0].Play(clip_, 1.0f, true);
    // Erasing the front assigns the other three leases down by one, so the first channel must be
    // freed when its lease is assigned over. Just one channel comes back.
    leased.erase(leased.begin());
    EXPECT_EQ(device_->FreeChannels(), 1);
    AudioChannel again = device_->Acquire();
    EXPECT_TRUE(again.Valid());
    EXPECT_FALSE(again.IsPlaying());  // handed back stopped
}

TEST_F(SdlAudio, ChannelsOutlivingTheDeviceDoNothing) {
    AudioChannel channel = device_->Acquire();
    channel.Play(clip_, 1.0f, true);
    // The lease is still held and its clip looping when the device goes; from then on the channel
    // reports itself invalid and Play has no effect.
    device_.reset();
    EXPECT_FALSE(channel.Valid());
    EXPECT_FALSE(channel.IsPlaying());
    channel.Play(clip_, 1.0f, true);
    EXPECT_DOUBLE_EQ(channel.Position(), 0.0);
}

TEST_F(SdlAudio, MasterVolumeStaysInRange) {
    device_->SetMasterVolume(1.7f);
    EXPECT_FLOAT_EQ(device_->MasterVolume(), 1.0f);
    device_->SetMasterVolume(-1.0f);
    EXPECT_FLOAT_EQ(device_->MasterVolume(), 0.0f);
}

// Music is long: it streams from its file as it plays, through the mixer's one music stream.
TEST_F(SdlAudio, LongClipsStreamOneAtATime) {
    // Both are long enough to be streamed, unlike the fixture's 2 s tone. A streamed clip has no
    // decoded sample to hand out, so Native() is null.
    test::WriteWav(dir_.Path() / "music.wav", 9.0);
    test::WriteWav(dir_.Path() / "other.wav", 10.0);
    const AudioClipPtr music = device_->LoadClip(dir_.Path() / "music.wav");
    const AudioClipPtr other = device_->LoadClip(dir_.Path() / "other.wav");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(music->Streamed());
    EXPECT_EQ(music->Native(), nullptr);
    EXPECT_NEAR(music->Length(), 9.0, 0.01);
    EXPECT_FALSE(clip_->Streamed());  // two seconds: decoded

    AudioChannel first = device_->Acquire();
    first.Play(music, 0.5f, true);
    EXPECT_TRUE(first.IsPlaying());
    now_ += 10.0;
    EXPECT_NEAR(first.Position(), 1.0, 1e-6);  // looped once
    first.Pause();
    EXPECT_TRUE(first.IsPaused());
    EXPECT_FALSE(first.IsPlaying());
    first.Resume();
    EXPECT_TRUE(first.IsPlaying());

    AudioChannel effects = device_->Acquire();
    effects.Play(clip_, 1.0f, true);  // effects play beside the stream
    AudioChannel second = device_->Acquire();
    // Starting a second streamed clip ends the first one's playback, while the decoded effect on
    // its own channel goes on.
    second.Play(other, 1.0f, false);
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_FALSE(first.IsPlaying());  // its stream was taken over
    EXPECT_TRUE(effects.IsPlaying());
    second.Stop();
    EXPECT_FALSE(second.IsPlaying());
    EXPECT_DOUBLE_EQ(second.Position(), 0.0);
}

TEST(SdlAudioEnd, ClipThatRanOutReportsStopped) {
    test::TempDir dir;
    test::WriteWav(dir.Path() / "blip.wav", 0.05);
    // No clock is given here: the end of the clip has to come from the mixer really playing it.
    AudioDevice device({.headless = true});
    ASSERT_TRUE(device.IsOpen());
    AudioChannel channel = device.Acquire();
    channel.Play(device.LoadClip(dir.Path() / "blip.wav"), 1.0f, false);
    EXPECT_TRUE(channel.IsPlaying());
    // Polls for up to 300 * 10 ms = 3 s, far more than the 0.05 s clip needs, and stops as soon as
    // the channel does.
    for (int i = 0; i < 300 && channel.IsPlaying(); ++i) SDL_Delay(10);
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_DOUBLE_EQ(channel.Position(), 0.0);
}

TEST(SdlAudioSilent, NoDeviceMeansSilenceAndOneErrorLine) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer from getenv; afterwards only whether it was
    // null matters.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    test::TempDir dir;
    test::WriteWav(dir.Path() / "tone.wav", 0.1);
    {
        Log::Capture log;
        AudioDevice device({.headless = false});
        EXPECT_FALSE(device.IsOpen());
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(test::HasErrorStartingWith(log, "Sound is off"));
        EXPECT_EQ(device.LoadClip(dir.Path() / "tone.wav"), nullptr);
        AudioChannel channel = device.Acquire();
        channel.Play(nullptr, 1.0f, false);
        channel.Pause();
        channel.Resume();
        EXPECT_FALSE(channel.IsPlaying());
        EXPECT_DOUBLE_EQ(channel.Position(), 0.0);
        // Loading, acquiring and playing added nothing to the one line logged when the device
        // failed to open.
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    // A variable that was unset is unset again rather than left empty, so later tests see the
    // environment they started with.
    if (before) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

}  // namespace
}  // namespace pawpath::sdl
