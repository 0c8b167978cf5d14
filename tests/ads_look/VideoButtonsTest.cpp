// The board's three video buttons (shuffle, a hint with an empty stock, the continue offer) in the
// running game, headless, over the simulated networks: each plays a real video on screen and gets
// exactly one answer. With consent declined no network ever starts, and the same buttons still
// answer the player. The video frames land in ads-look/ of the build folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "AdsGame.h"
#include "TestSupport.h"
#include "ads/AdsvertMachine.h"
#include "app/App.h"
#include "board/GameManagerOffline.h"
#include "core/CommonDefine.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/ConsentForm.h"
#include "platform/adsdk/SimulatedConsent.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/sdl/Display.h"
#include "platform/services/Device.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UIRoot.h"

namespace pawpath::test {
namespace {

// Every answer of the rewarded event, whoever asked.
struct Answers : Object {
    std::vector<bool> values;
    void OnReward(bool value) { values.push_back(value); }
};

class VideoButtons : public ::testing::Test {
protected:
    VideoButtons() { Log::SetEchoToStderr(false); }
    ~VideoButtons() override {
        EndAdsGame(app);
    }

    void StartBoard(bool eea) {
        const Options o = AdsGameOptions("GameOffline", (dir.Path() / "data").string(), 4, eea);
        app = std::make_unique<App>(o);
        ASSERT_EQ(app->Start(), 0);
        app->Frame();
        CommonDefine::SetTotalHints(0);
        if (Shown(Board()._tapToStart().Get())) TapButton(Board()._tapToStart().Get());
    }
    GameManagerOffline& Board() { return *FindObjectOfType<GameManagerOffline>(); }
    static bool Shown(const GameObject* object) { return object && object->ActiveInHierarchy(); }

    void Seconds(float s) { RunSeconds(*app, s); }
    template <class Ready>
    bool Within(float s, Ready ready) {
        return RunWithin(*app, s, ready);
    }
    void Tap(sdl::PointF at) {
        WaitOutTapGuard(*app);
        app->Input().InjectPointer(sdl::InputType::PointerDown, at);
        app->Input().InjectPointer(sdl::InputType::PointerUp, at);
        app->Frame();
    }
    // The button at a slash-separated path below `root`, as a player touches it.
    void TapButton(GameObject* root, std::string_view path = {}) {
        GameObject* object = root;
        while (object && !path.empty()) {
            const std::size_t slash = path.find('/');
            object = object->FindChild(path.substr(0, slash));
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        }
        ASSERT_TRUE(object) << "no such control";
        ASSERT_TRUE(object->ActiveInHierarchy()) << object->Name() << " is not on screen";
        auto* button = object->GetComponent<Button>();
        ASSERT_TRUE(button) << object->Name();
        Tap(UICanvas::Current().ToScreen(button->CanvasBounds().Center()));
    }
    void TapTile() {
        AnimalTileOffline* tile = Board().RemainingTiles().front();
        const Vec2 at = Camera::Main()->WorldToScreenPoint(tile->GetTransform().Position(), app->Display().Width(),
                                                           app->Display().Height());
        Tap({at.x, at.y});
    }
    void TapHud(std::string_view path) { TapButton(GameObject::Find("UI Root"), path); }
    void Capture(const std::string& name) {
        const std::filesystem::path folder(PAWPATH_ADS_LOOK_DIR);
        std::filesystem::create_directories(folder);
        app->Draw();
        EXPECT_TRUE(app->Display().SaveCapture((folder / (name + ".png")).string()));
    }
    // The player's wait for a video: the button is pressed only once a network has one.
    bool VideoReady() {
        return Within(40, [] { return AdsvertMachine::Instance()->IsRewardVideoAvaiable(); });
    }
    // Watches the video to its end (a skippable one too), then closes it as a player would.
    void WatchAndClose() {
        AdOverlay* ad = AdOverlay::Top();
        ASSERT_TRUE(ad);
        ASSERT_TRUE(Within(20, [&] { return ad->CloseControl() && ad->VideoEnded(); }));
        Tap(UICanvas::Current().ToScreen(ad->CloseControl()->CanvasBounds().Center()));
        ASSERT_TRUE(Within(1, [] { return !AdOverlay::AnyOnScreen(); }));
        Seconds(0.1f);  // the adapters' follow-ups run at the next frame
    }
    std::string LastMessageText() {
        MessageBox* box = FindObjectOfType<MessageBox>();
        return box && box->textLabel ? box->textLabel->Text() : std::string();
    }
    void CloseMessages() {
        while (MessageBox* box = FindObjectOfType<MessageBox>()) {
            if (box->IsClosing()) break;
            Tap(UICanvas::Current().ToScreen(box->okButton->CanvasBounds().Center()));
        }
        Seconds(0.1f);
    }

    sdl::test::TempDir dir;
    std::unique_ptr<App> app;
    Answers answers;
};

TEST_F(VideoButtons, ShuffleHintAndContinueEachPlayAVideoAndGetOneAnswer) {
    StartBoard(false);
    AdsvertMachine::OnRewardvideoCallback.Add(&answers, &Answers::OnReward);

    ASSERT_TRUE(VideoReady());
    TapHud("BottomRow/BtnShuffle");
    ASSERT_TRUE(AdOverlay::AnyOnScreen()) << "the shuffle's video is on screen";
    Seconds(1);
    Capture("video-shuffle-750x1334");
    WatchAndClose();
    EXPECT_EQ(answers.values, std::vector<bool>{true});
    EXPECT_EQ(AdsvertMachine::OnRewardvideoCallback.Count(), 1) << "the board's handler took itself off";

    ASSERT_TRUE(VideoReady());
    ASSERT_EQ(CommonDefine::GetTotalHints(), 0);
    TapHud("BottomRow/ButtonHint");
    ASSERT_TRUE(AdOverlay::AnyOnScreen()) << "an empty stock buys a hint with a video";
    EXPECT_FALSE(Board()._canTouch()) << "the board waits for the video";
    Seconds(1);
    Capture("video-hint-750x1334");
    WatchAndClose();
    EXPECT_EQ(answers.values, (std::vector<bool>{true, true}));
    EXPECT_EQ(CommonDefine::GetTotalHints(), 2);
    EXPECT_TRUE(Board()._canTouch());

    ASSERT_TRUE(VideoReady());
    Board().SetTimeLeft(0);  // out of time: the continue offer
    ASSERT_TRUE(Within(1, [&] { return Shown(Board()._continuePopup().Get()); }));
    TapButton(Board()._continuePopup().Get(), "Panel/Accept");
    ASSERT_TRUE(AdOverlay::AnyOnScreen()) << "the continue's video is on screen";
    Seconds(1);
    Capture("video-continue-750x1334");
    WatchAndClose();
    EXPECT_EQ(answers.values, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(Shown(Board()._continuePopup().Get()));
    EXPECT_GT(Board()._timeCount(), 30.0f) << "the level goes on with its extra time";
    EXPECT_TRUE(Board()._canTouch());
    EXPECT_EQ(AdsvertMachine::OnRewardvideoCallback.Count(), 1);
}

// A user in the EEA who declines: the consent step never calls back, so no network starts in
// this run or the next; the video buttons still answer, each with what a player can act on.
TEST_F(VideoButtons, WithConsentDeclinedNoNetworkStartsAndTheButtonsStillAnswer) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the run that asks" : "the next run");
        Log::Capture log;
        StartBoard(true);
        if (run == 0) {
            ASSERT_TRUE(Within(3, [] { return ConsentForm::Open() != nullptr; }));
            TapButton(&ConsentForm::Open()->declineButton->GetGameObject());
            EXPECT_EQ(KeyValueStore::Shared().ReadInt(SimulatedConsent::kAnswerKey, -1), 0);
        }
        Seconds(5);
        EXPECT_FALSE(ConsentForm::Open()) << "asked once";
        EXPECT_FALSE(log.Contains("QV_umpcallback"));
        EXPECT_FALSE(AdsvertMachine::Instance()->AdmobManager());
        EXPECT_FALSE(AdsvertMachine::Instance()->KestrelManager());

        TapHud("BottomRow/BtnShuffle");
        EXPECT_FALSE(AdOverlay::AnyOnScreen());
        EXPECT_EQ(AdsvertMachine::OnRewardvideoCallback.Count(), 0) << "no answer will come, so nothing waits";

        TapHud("BottomRow/ButtonHint");
        EXPECT_EQ(LastMessageText(), "Video unavaible!");
        CloseMessages();
        EXPECT_TRUE(Board()._canTouch()) << "the board goes on";

        TapTile();  // the clock runs from the first selection
        Board().SetTimeLeft(0);
        ASSERT_TRUE(Within(1, [&] { return Shown(Board()._continuePopup().Get()); }));
        TapButton(Board()._continuePopup().Get(), "Panel/Accept");
        EXPECT_EQ(LastMessageText(), "Video unavaible!");
        EXPECT_FALSE(Shown(Board()._continuePopup().Get())) << "the offer ends in the game-over screen";
        EXPECT_EQ(AdsvertMachine::OnRewardvideoCallback.Count(), 0);
        app->Finish();
        app.reset();
    }
}

}  // namespace
}  // namespace pawpath::test
