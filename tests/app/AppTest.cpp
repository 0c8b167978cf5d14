/*
 * Runs the app loop inside the test process, one frame at a time. Choosing the first scene is
 * checked alone, with plain options and a list of names; the other tests each build one App. They
 * follow the same order: options from the fixture, Start returning 0, frames called by hand,
 * Finish returning 0. Input is queued before a frame, as an injected pointer or a pushed SDL
 * event, and its effect is read after that frame from scene objects, static services or Frame's
 * own answer.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "TestSupport.h"
#include "app/App.h"
#include "core/CustomVibration.h"
#include "core/NativeShare.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/sdl/Display.h"
#include "platform/services/Device.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIRoot.h"
#include "demo/DemoScene.h"

namespace pawpath {
namespace {

TEST(FirstScene, TitleByDefaultTheBoardForTheBotAndAnUnknownNameIsRefused) {
    struct Case {
        const char* given;  // null: no --scene
        std::vector<std::string> registered;
        const char* scene;
        bool error;
    };
    // With no --scene the choice is Title and nothing else: when only GameOffline is registered,
    // the result is an error, not a fallback to the one scene there is.
    const Case cases[] = {
        {nullptr, {"GameOffline"}, "", true},
        {nullptr, {"GameOffline", "Title"}, "Title", false},
        {"GameOffline", {"GameOffline", "Title"}, "GameOffline", false},
        {"Nowhere", {"GameOffline", "Title"}, "", true},
    };
    for (const Case& c : cases) {
        Options o;
        if (c.given) {
            o.scene = c.given;
            o.sceneGiven = true;
        }
        const FirstScene first = ChooseFirstScene(o, c.registered);
        EXPECT_EQ(first.name, c.scene) << (c.given ? c.given : "(default)");
        // An error and a name exclude each other here: both failing rows expect an empty name.
        EXPECT_EQ(!first.error.empty(), c.error) << first.error;
    }
    Options o;
    o.scene = "Nowhere";
    o.sceneGiven = true;
    // The message lists the registered names in the order they were passed in.
    EXPECT_EQ(ChooseFirstScene(o, {"GameOffline", "Title"}).error,
              "unknown scene 'Nowhere' (scenes: GameOffline, Title)");
}

class AppTest : public ::testing::Test {
protected:
    // Device and Reachability hold static state that outlives an App, such as the 1080-wide screen
    // or the offline flag. The App is a local of the test body, so it is already gone when this
    // resets them for the next test.
    ~AppTest() override {
        Device::Reset();
        Reachability::Reset();
    }
    // The fixed step and seed make a run independent of the machine's clock, and the data folder
    // lies in the test's own temporary directory.
    Options Headless() const {
        Options o;
        o.headless = true;
        o.fixedDt = 1.0f / 60;
        o.seed = 7;
        o.dataDir = (dir.Path() / "data").string();
        return o;
    }
    sdl::test::TempDir dir;
};

TEST_F(AppTest, TheDemoSceneDrawsHeadlessAndItsButtonCountsAnInjectedTap) {
    App app(Headless());
    ASSERT_EQ(app.Start(), 0);
    // The engine's test screen is not one of the game's scenes; a test registers it.
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Title");
    SceneManager::Register(std::string(kDemoScene), BuildDemoScene);
    SceneManager::LoadScene(std::string(kDemoScene));
    app.Frame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Demo");
    for (int i = 0; i < 3; ++i) app.Frame();

    GameObject* play = GameObject::Find("BtnPlay");
    ASSERT_NE(play, nullptr);
    // Button bounds are in canvas units, while the injected pointer takes screen coordinates.
    const sdl::PointF at = UICanvas::Current().ToScreen(play->GetComponent<Button>()->CanvasBounds().Center());
    // Press and release are both queued before a single frame, which must handle the pair as one
    // tap.
    app.Input().InjectPointer(sdl::InputType::PointerDown, at);
    app.Input().InjectPointer(sdl::InputType::PointerUp, at);
    app.Frame();
    auto* demo = FindObjectOfType<DemoController>();
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->Taps(), 1);
    EXPECT_EQ(demo->_lblTaps->Text(), "Taps: 1");

    // 70 frames of 1/60 s are about 1.17 s; even with the five frames since the load it is 1.25 s,
    // so the count of whole seconds is 1 and not near 2.
    for (int i = 0; i < 70; ++i) app.Frame();
    EXPECT_EQ(demo->Seconds(), 1);
    EXPECT_EQ(demo->_lblSeconds->Text(), "Seconds: 1");

    const auto file = dir.Path() / "demo.png";
    ASSERT_TRUE(app.Display().SaveCapture(file.string()));
    const sdl::test::Picture picture(file);
    ASSERT_EQ(picture.Width(), 750);
    ASSERT_EQ(picture.Height(), 1334);
    // The board in the middle stands out from the sky around it, and the title has white ink.
    const sdl::Rgba sky = picture.At(20, 420);
    const int board = picture.CountNot(sky, 200, 580, 550, 870);
    // The area is 350 by 290, or 101500 pixels; more than half must differ from the sky sample.
    EXPECT_GT(board, (350 * 290) / 2);
    int white = 0;
    for (int y = 60; y < 160; ++y)
        for (int x = 180; x < 570; ++x) white += sdl::test::Near(picture.At(x, y), {255, 255, 255, 255}, 6) ? 1 : 0;
    EXPECT_GT(white, 2000);
    EXPECT_EQ(app.Finish(), 0);
}

TEST_F(AppTest, StartsOfflineOnTheAskedScreenAndStopsAfterTheAskedFrames) {
    Options o = Headless();
    o.offline = true;
    o.screenWidth = 1080;
    o.screenHeight = 2340;
    o.frames = 4;
    App app(o);
    ASSERT_EQ(app.Start(), 0);
    EXPECT_FALSE(Reachability::IsOnline());
    EXPECT_EQ(Device::ScreenWidth(), 1080);
    EXPECT_EQ(app.Display().Height(), 2340);
    // The count starts at 1 because the last call draws its frame yet returns false: three true
    // answers and that one make 4.
    int frames = 1;
    while (app.Frame()) ++frames;
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(app.Stats().Frames(), 4);
    EXPECT_EQ(app.Finish(), 0);
}

// A waveform plays over several frames, so the vibration service is ticked by every frame.
TEST_F(AppTest, EveryFrameTicksTheVibrationServiceOnce) {
    struct TickCounter final : VibrationService {
        int ticks = 0;
        void OneShot(std::int64_t, int) override {}
        void Waveform(std::span<const std::int64_t>, std::span<const int>, int) override {}
        void Vibrate(std::int64_t) override {}
        void Vibrate(std::span<const std::int64_t>, int) override {}
        void DefaultVibrate() override {}
        void Update() override { ++ticks; }
    } service;
    // Declared before the App, so it is destroyed after it and the counter stays in place for the
    // App's whole life.
    ScopedVibrationService scoped(service);
    App app(Headless());
    ASSERT_EQ(app.Start(), 0);
    for (int i = 0; i < 5; ++i) app.Frame();
    // Exactly 5: Start adds no tick of its own, and no frame ticks twice.
    EXPECT_EQ(service.ticks, 5);
    EXPECT_EQ(app.Finish(), 0);
}

TEST_F(AppTest, NativeMessageBoxesOpenTheInGameBox) {
    App app(Headless());
    ASSERT_EQ(app.Start(), 0);
    NativeShare::MessageBox("Thanks", "See you soon");
    app.Frame();
    EXPECT_EQ(MessageBox::OpenCount(), 1);
    auto* box = FindObjectOfType<MessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->titleLabel->Text(), "Thanks");
    EXPECT_EQ(app.Finish(), 0);
}

TEST_F(AppTest, AQuitEventEndsTheLoop) {
    App app(Headless());
    ASSERT_EQ(app.Start(), 0);
    // A first frame that returns true shows that the later false comes from the event.
    ASSERT_TRUE(app.Frame());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies the event into its queue, where the next frame finds it.
    SDL_PushEvent(&quit);
    EXPECT_FALSE(app.Frame());
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_EQ(app.Finish(), 0);
}

// Escape is the phone's back key: on the title, with no popup open, it ends the loop as closing
// the window does.
TEST_F(AppTest, EscapeOnTheTitleEndsTheLoop) {
    App app(Headless());
    ASSERT_EQ(app.Start(), 0);
    ASSERT_TRUE(app.Frame());
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Title");
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&escape);
    EXPECT_FALSE(app.Frame());
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_EQ(app.Finish(), 0);
}

}  // namespace
}  // namespace pawpath
