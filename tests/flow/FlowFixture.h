#pragma once
// The real game, headless, on the board scene: the app started as `pawpath --headless
// --fixed-dt 1/60 --seed 1 --scene GameOffline` over a scratch data folder, with two fake ad
// networks and a recording analytics sink put into the mediator, a fake wall clock for its
// interstitial rule, and touches injected through the display's input queue as a player's arrive.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ScreensTestKit.h"
#include "TestSupport.h"
#include "app/App.h"
#include "board/GameManagerOffline.h"
#include "board/rules/Board.h"
#include "platform/services/Clock.h"

namespace pawpath::test {

// The board's effects, recorded and then played as the game plays them.
class RecordingEffects : public BoardEffects {
public:
    void PlaySound(std::string_view clip) override;
    void Vibrate(EVibrationType type) override;
    void LogEvent(std::string_view eventName) override;

    int Sounds(std::string_view clip) const;
    std::vector<std::string> sounds;
};

class FlowTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    FlowTest();
    ~FlowTest() override;

    // Starts the app on the board scene; the saved progress is written before the board's first
    // frame, so the level start reads it. With `tapOverlay`, the tap-to-start overlay is tapped
    // away when it shows (the first two starts of a run).
    void StartGame(int level = 1, int score = 0, int hints = 0, bool tapOverlay = true);
    // Loads the board scene again (as a restart does) and runs its first frame.
    void Reload(bool tapOverlay = true);
    // Runs after the scene is built and before its first frame.
    virtual void BeforeFirstFrame() {}

    void Frames(int count);
    void Seconds(float seconds);
    // A touch (down and up) at a screen point, handled in the next frame.
    void Tap(sdl::PointF screen);  // after the tap guard, if one runs
    void WaitOutTapGuard();
    void TapTile(int row, int col);
    // The button at a slash-separated path below `root`; fails the test when it is not on screen.
    void TapButton(GameObject* root, std::string_view path = {});
    void TapHud(std::string_view path) { TapButton(GameObject::Find("UI Root"), path); }

    GameManagerOffline& Board();
    // Puts rows such as {"1 1 2 2", "3 3 . ."} into the laid-out board.
    void SetContent(const std::vector<std::string_view>& rows);
    std::string Content();
    // The analytics events the game sent, without the mediator's own "Ads_" ones.
    std::vector<std::string> GameEvents() const;
    // The ad requests the mediator was asked for: "Ads_Reward", "Ads_Ending"...
    std::vector<std::string> AdRequests() const;
    bool Shown(const GameObject* object) const { return object && object->ActiveInHierarchy(); }
    // Draws the current frame and writes it as `folder`/`name`.png; the picture read back.
    std::unique_ptr<sdl::test::Picture> CaptureFrame(const std::filesystem::path& folder, const std::string& name);
    // The mean brightness of a square of a picture.
    static double Brightness(const sdl::test::Picture& p, int x0, int y0, int size);
    int WaitingForVideo() const { return AdsvertMachine::OnRewardvideoCallback.Count(); }
    void PassInterstitialTimeRule() { clock.Advance(1000.0); }

    // The scene StartGame opens and Reload loads again.
    std::string scene = "GameOffline";
    int screenWidth = 750;  // the phone's screen in pixels, read by StartGame
    int screenHeight = 1334;
    FakeClock clock{1'700'000'000.0};
    sdl::test::TempDir dir;
    Log::Capture log;
    std::unique_ptr<App> app;
    FakeNetwork admob;
    FakeNetwork kestrel;
    RecordedAnalytics analytics;
    AdsvertMachine* ads = nullptr;
    std::shared_ptr<RecordingEffects> effects = std::make_shared<RecordingEffects>();
    std::vector<std::pair<std::string, std::string>> messageBoxes;  // (title, text)

private:
    void AttachEffects();
};

}  // namespace pawpath::test
