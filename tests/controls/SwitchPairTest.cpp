/*
 * Checks the paired buttons that switch sound and vibration. One button of a pair turns the
 * setting on, the other turns it off, and just the one that would change the current setting is
 * shown. Tests write the setting, build the pair and run a frame so the buttons start. They then
 * click and look at the stored value, the visible button and the sounds or vibrations that
 * followed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "core/AudiosName.h"
#include "core/CommonDefine.h"
#include "platform/engine/GameObject.h"
#include "screens/ButtonSound.h"
#include "screens/ButtonVibrate.h"

namespace pawpath::testing {
namespace {

template <class Switch>
struct Pair {
    Switch* on;   // switches the setting on
    Switch* off;  // switches it off
};

class SwitchPairs : public HeadlessGame {
protected:
    // Two buttons of one switch, each naming the other.
    template <class Switch>
    static Pair<Switch> MakePair(const char* name, Ref<GameObject> Switch::*other) {
        // The button that switches the setting on carries the name ending in Off, because it is
        // the one seen while the setting is off.
        auto& on = GameObject::Create(std::string(name) + "Off").AddComponent<Switch>();
        auto& off = GameObject::Create(std::string(name) + "On").AddComponent<Switch>();
        on._isBtnOn = true;
        // The link goes through a member pointer because the two switch classes name this field
        // differently.
        on.*other = &off.GetGameObject();
        off._isBtnOn = false;
        off.*other = &on.GetGameObject();
        return {&on, &off};
    }
    static Pair<ButtonSound> MakeSoundPair() { return MakePair("BtnSound", &ButtonSound::_anotherBtn); }
    static Pair<ButtonVibrate> MakeVibratePair() {
        return MakePair("BtnVibrate", &ButtonVibrate::_anotherVibrateButton);
    }
    template <class Switch>
    static std::vector<bool> Shown(const Pair<Switch>& pair) {
        return {pair.on->GetGameObject().ActiveSelf(), pair.off->GetGameObject().ActiveSelf()};
    }
    // The default of -1 tells a key that was never written from a stored 0.
    int Stored(std::string_view key) { return store.Store().ReadInt(key, -1); }
};

TEST_F(SwitchPairs, StartShowsOnlyTheButtonThatChangesTheSetting) {
    struct Case {
        bool soundOn, vibrateOn;
        std::vector<bool> soundShown, vibrateShown;  // {switch-on button, switch-off button}
    };
    const Case cases[] = {
        {true, true, {false, true}, {false, true}},
        {false, false, {true, false}, {true, false}},
        {true, false, {false, true}, {true, false}},
    };
    for (const auto& c : cases) {
        // The settings must be in the store before the frame below, in which the new buttons start
        // and read them.
        store.Store().WriteInt(CommonDefine::Key_Sound, c.soundOn ? 1 : 0);
        CommonDefine::setVibrate(c.vibrateOn);
        const auto sound = MakeSoundPair();
        const auto vibrate = MakeVibratePair();
        Steps(1);
        EXPECT_EQ(Shown(sound), c.soundShown) << "sound " << c.soundOn;
        EXPECT_EQ(Shown(vibrate), c.vibrateShown) << "vibration " << c.vibrateOn;
        // Removes the pairs at once, so the next case starts without buttons left from this one.
        for (auto* o : {sound.on, sound.off}) GameObject::DestroyImmediate(&o->GetGameObject());
        for (auto* o : {vibrate.on, vibrate.off}) GameObject::DestroyImmediate(&o->GetGameObject());
    }
}

TEST_F(SwitchPairs, SwitchingSoundOffStoresItStopsTheMusicAndShowsTheOtherButton) {
    const auto pair = MakeSoundPair();
    Steps(1);
    Sound().PlayMusic(AudiosName::BGM_01);
    ASSERT_TRUE(MusicPlaying()) << "the game's music clip should load on the silent device";

    pair.off->OnClick();
    EXPECT_EQ(Stored(CommonDefine::Key_Sound), 0);
    EXPECT_FALSE(MusicPlaying());
    // The setting is changed before the click effect is asked for, so switching off stays silent
    // and switching on is heard.
    EXPECT_EQ(EffectsPlaying(), 0) << "no click sound once sound is off";
    EXPECT_EQ(Shown(pair), (std::vector<bool>{true, false}));

    pair.on->OnClick();
    EXPECT_EQ(Stored(CommonDefine::Key_Sound), 1);
    EXPECT_EQ(EffectsPlaying(), 1) << "the button effect, now that sound is on";
    EXPECT_FALSE(MusicPlaying()) << "the music waits for the next level's start";
    EXPECT_EQ(Shown(pair), (std::vector<bool>{false, true}));
}

TEST_F(SwitchPairs, SwitchingVibrationOnStoresItAndBuzzesOnce) {
    // Vibration is on by default, so it has to be switched off first for the click to change
    // anything.
    CommonDefine::setVibrate(false);
    const auto pair = MakeVibratePair();
    Sound();  // the sound manager's pool is made at its first frame
    Steps(1);
    pair.on->OnClick();
    EXPECT_EQ(Stored(CommonDefine::Key_Vibrate), 1);
    EXPECT_EQ(vibration.calls, std::vector<std::string>{"default"});
    EXPECT_EQ(EffectsPlaying(), 1);
    EXPECT_EQ(Shown(pair), (std::vector<bool>{false, true}));

    pair.off->OnClick();
    EXPECT_EQ(Stored(CommonDefine::Key_Vibrate), 0);
    EXPECT_EQ(vibration.calls.size(), 1u) << "switching off does not buzz";
    // No frame runs between the two clicks, so the first effect is still playing and the second
    // adds to it.
    EXPECT_EQ(EffectsPlaying(), 2);
    EXPECT_EQ(Shown(pair), (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace pawpath::testing
