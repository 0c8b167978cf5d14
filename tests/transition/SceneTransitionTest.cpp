/*
 * Drives scene fades by hand against a canvas that records calls instead of drawing. The fixture
 * registers three scenes whose builders just count, so a test can tell when and how often a load
 * took place. A fade darkens, holds a loading screen while the load runs, then clears; drawing
 * passes move the opacity, frame steps move the load. RunToIdle sums up a whole fade, while Frame
 * lets a test stop partway and look at the state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISystem.h"
#include "screens/SceneName.h"
#include "screens/SceneTransition.h"

namespace pawpath {
namespace {

// Writes down what each drawing pass puts on screen.
class RecordingCanvas final : public TransitionCanvas {
public:
    // Holds one entry per FillScreen call, in step with depths, so equal indexes belong to the
    // same call.
    std::vector<float> fills;
    std::vector<std::string> texts;
    void FillScreen(float alpha, int depth) override {
        fills.push_back(alpha);
        depths.push_back(depth);
    }
    void DrawCentredText(std::string_view text, std::string_view font, int points) override {
        // Text, font and size are joined into one string, so a single comparison checks the three
        // together.
        texts.push_back(std::string(text) + " in " + std::string(font) + " at " + std::to_string(points));
    }
    std::vector<int> depths;
    void Clear() {
        fills.clear();
        texts.clear();
        depths.clear();
    }
};

class SceneTransitionTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    // Starts on the title scene with the counts back at zero, so the load done here is not
    // mistaken for one made by a fade. The canvas is set before any test draws a pass.
    SceneTransitionTest() {
        for (std::string_view name : {SceneName::TITLE, SceneName::GAMESCENE_OFFLINE, SceneName::GAMESCENE})
            SceneManager::Register(std::string(name), [this, name] { ++builds_[std::string(name)]; });
        SceneManager::LoadScene(SceneName::TITLE);
        builds_.clear();
        SceneTransition::SetCanvas(&canvas_);
        transition_ = SceneTransition::Instance();
    }
    // The canvas is a member of this fixture, so the transition has to let go of it before it is
    // destroyed.
    ~SceneTransitionTest() override { SceneTransition::SetCanvas(nullptr); }

    // Both flags are needed: while the loading screen is up, ShouldFade is already false although
    // the change is still under way.
    bool Idle() const { return !transition_->ShouldFade() && !transition_->ShowsLoadingScreen(); }

    // One frame step, then `passes` drawing passes.
    void Frame(int passes) {
        engine_.Step(kFrame);
        for (int i = 0; i < passes; ++i) engine_.CallOnGUI();
    }

    // What one faded change looked like, pass by pass, until the transition is idle again.
    struct Run {
        int darkening = 0;  // passes up to and including the one that shows the loading screen
        int loading = 0;    // passes drawing the loading screen
        int clearing = 0;   // passes after it that still draw the overlay
        int frames = 0;
        bool risingThenFalling = true;
    };
    // Steps frames and sorts each drawing pass by what it recorded: text means the loading screen,
    // a fill without text means the overlay, which is darkening before the loading screen has been
    // seen and clearing after it. It returns in the middle of a frame if a pass ends the fade, so
    // the counts hold no idle passes from the end.
    Run RunToIdle(int passesPerFrame) {
        Run run;
        float last = 0;
        bool seenLoading = false;
        // The cap turns a fade that never ends into a failure instead of a hanging test.
        while (run.frames < 1000) {
            ++run.frames;
            engine_.Step(kFrame);
            for (int i = 0; i < passesPerFrame; ++i) {
                canvas_.Clear();
                engine_.CallOnGUI();
                const bool loadingScreen = !canvas_.texts.empty();
                // A pass that filled nothing gets -1, which no branch below compares, since the
                // overlay branch asks for a fill.
                const float alpha = canvas_.fills.empty() ? -1 : canvas_.fills.front();
                if (loadingScreen) {
                    ++run.loading;
                    // The pass that first shows the loading screen is also the last one of the
                    // darkening, so it counts in both sums.
                    if (!seenLoading) ++run.darkening;
                    seenLoading = true;
                } else if (!canvas_.fills.empty()) {
                    if (seenLoading) {
                        ++run.clearing;
                        // The first clearing pass is left out, because last still holds an opacity
                        // from the darkening and says nothing about the fall.
                        if (run.clearing > 1 && alpha > last) run.risingThenFalling = false;
                    } else {
                        ++run.darkening;
                        if (alpha < last) run.risingThenFalling = false;
                    }
                    last = alpha;
                }
                if (Idle()) return run;
            }
        }
        ADD_FAILURE() << "the transition never went idle";
        return run;
    }

    Engine engine_;
    RecordingCanvas canvas_;
    std::map<std::string, int> builds_;
    SceneTransition* transition_ = nullptr;
};

// The opacity moves per pass, not per frame: two passes a frame leave the 51 passes as they are
// and just halve the frames. At 0.25 s a pass adds 0.04, so 0.01 reaches 1 in 25 passes and the
// 26th notices; clearing takes 0.999 / 0.0267, rounded up to 38.
TEST_F(SceneTransitionTest, FadeTakesItsPassesFromTheDurationAndClearsOneAndAHalfTimesAsSlowly) {
    struct Case {
        float duration;
        int passesPerFrame;
        int darkening, clearing, framesToLoadingScreen;
    };
    // With the fixed step 0.02: 0.5 s darkens by 0.02 a pass (0.01 → 1 in 50 passes, the 51st
    // notices) and clears by 0.02 / 1.5 from 0.999; 0.25 s moves twice as fast.
    for (const Case& c : {Case{0.5f, 2, 51, 75, 26}, Case{0.5f, 1, 51, 75, 51}, Case{0.25f, 1, 26, 38, 26}}) {
        // The cases share one fixture and load the same scene again, so the count has to start
        // over for the check of a single load.
        builds_.clear();
        transition_->TransitionFade(SceneName::GAMESCENE_OFFLINE, c.duration);
        EXPECT_EQ(transition_->FadeDirection(), 1);
        const Run run = RunToIdle(c.passesPerFrame);
        EXPECT_EQ(run.darkening, c.darkening) << c.duration << " s, " << c.passesPerFrame << " passes a frame";
        EXPECT_EQ(run.clearing, c.clearing) << c.duration << " s";
        EXPECT_TRUE(run.risingThenFalling);
        EXPECT_GT(run.loading, 0);
        // Rounds up to whole frames: 51 passes at two a frame give (51 + 1) / 2 = 26.
        EXPECT_EQ((run.darkening + c.passesPerFrame - 1) / c.passesPerFrame, c.framesToLoadingScreen);
        EXPECT_EQ(builds_[std::string(SceneName::GAMESCENE_OFFLINE)], 1) << "the scene is loaded once";
        EXPECT_EQ(SceneManager::ActiveSceneName(), SceneName::GAMESCENE_OFFLINE);
        // The speed is left at the slower clearing value, 0.75 for a fade of 0.5 s.
        EXPECT_FLOAT_EQ(transition_->FadeSpeed(), c.duration * 1.5f);
    }
    EXPECT_EQ(SceneTransition::Instance(), transition_);  // survived every load
}

TEST_F(SceneTransitionTest, LoadingScreenIsBlackWithTheLoadingTextUntilTheBackgroundLoadIsDone) {
    transition_->TransitionFade(SceneName::GAMESCENE, 0.5f);
    while (!transition_->ShowsLoadingScreen()) Frame(1);
    // The direction has already turned to clearing here, but the fade itself stays off until the
    // load is done.
    EXPECT_EQ(transition_->FadeDirection(), -1);
    EXPECT_FALSE(transition_->ShouldFade());
    EXPECT_EQ(builds_[std::string(SceneName::GAMESCENE)], 0) << "nothing loads while darkening";

    // The load is polled once a frame, so the screen may stay up for one frame after the switch.
    int loadingFrames = 0;
    for (; transition_->ShowsLoadingScreen() && loadingFrames < 100; ++loadingFrames) {
        canvas_.Clear();
        Frame(1);
        // The frame that ends the loading screen is not checked for its drawing and not counted,
        // so loadingFrames holds just the frames that left the screen up.
        if (!transition_->ShowsLoadingScreen()) break;
        // 1334 pixels high: the text is 66 points.
        EXPECT_EQ(canvas_.texts, std::vector<std::string>{"Loading... in Fonts/Casual Softcore at 66"});
        EXPECT_EQ(canvas_.fills, std::vector<float>{1.0f});
        EXPECT_EQ(canvas_.depths, std::vector<int>{-1000});
    }
    EXPECT_GE(loadingFrames, SceneManagerState::kBackgroundFrames);
    EXPECT_LT(loadingFrames, 100);
    EXPECT_EQ(builds_[std::string(SceneName::GAMESCENE)], 1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), SceneName::GAMESCENE);
    EXPECT_TRUE(transition_->ShouldFade());
}

// The scene is active as soon as the call returns, before any frame has been stepped, and the
// passes that follow find no fade to draw.
TEST_F(SceneTransitionTest, MoveToSceneLoadsAtOnceAndDrawsNothing) {
    transition_->MoveToScene(SceneName::GAMESCENE_OFFLINE);
    EXPECT_EQ(SceneManager::ActiveSceneName(), SceneName::GAMESCENE_OFFLINE);
    EXPECT_EQ(builds_[std::string(SceneName::GAMESCENE_OFFLINE)], 1);
    Frame(2);
    EXPECT_TRUE(canvas_.fills.empty());
    EXPECT_TRUE(canvas_.texts.empty());
}

TEST_F(SceneTransitionTest, NewFadeDuringAFadeDarkensAgainTowardsTheNewScene) {
    transition_->TransitionFade(SceneName::GAMESCENE_OFFLINE, 0.5f);
    // Thirty passes at 0.02 bring the opacity from 0.01 to 0.61, well into the darkening but short
    // of the loading screen.
    for (int i = 0; i < 30; ++i) Frame(1);
    ASSERT_GT(transition_->CurrentAlpha(), 0.5f);
    transition_->TransitionFade(SceneName::GAMESCENE, 0.5f);
    canvas_.Clear();
    engine_.CallOnGUI();
    ASSERT_EQ(canvas_.fills.size(), 1u);
    // The opacity starts over instead of going on from 0.61: 0.01 plus one pass of 0.02 gives
    // 0.03. The single fill shows that the two fades do not both draw.
    EXPECT_NEAR(canvas_.fills[0], 0.03f, 1e-6);

    RunToIdle(1);
    // The first target was replaced before its load began, so it is never built.
    EXPECT_EQ(builds_[std::string(SceneName::GAMESCENE_OFFLINE)], 0);
    EXPECT_EQ(builds_[std::string(SceneName::GAMESCENE)], 1);
}

TEST_F(SceneTransitionTest, UnknownSceneFadesBackOverTheCurrentScene) {
    Log::Capture log;
    transition_->TransitionFade("NoSuchScene", 0.25f);
    RunToIdle(1);
    EXPECT_EQ(transition_->FadeDirection(), -1);
    EXPECT_LE(transition_->CurrentAlpha(), 0.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), SceneName::TITLE);
    // No count was looked up with [] in this test, which would add an entry, so an empty map
    // proves that no builder ran.
    EXPECT_EQ(builds_.size(), 0u);
    EXPECT_EQ(log.Count("Scene \"NoSuchScene\" is not registered; the current scene keeps running"), 1);
}

TEST_F(SceneTransitionTest, WidgetsTakeNoInputFromTheFadeUntilTheNewSceneIsLoaded) {
    UISystem ui;
    // A button that survives the load, so the same press can be tried before and after it.
    GameObject& holder = GameObject::Create("button");
    GameObject::DontDestroyOnLoad(holder);
    Button& button = holder.AddComponent<Button>();
    button.size = {200, 100};
    int clicks = 0;
    button.onClick.Set([&] { ++clicks; });
    // Events carry screen positions, so the button's centre is converted from canvas units. It is
    // worked out anew for each event.
    auto press = [&](sdl::InputType type) {
        sdl::InputEvent e;
        e.type = type;
        e.position = UICanvas::Current().ToScreen(button.CanvasBounds().Center());
        ui.HandleEvents(std::vector{e});
    };

    struct Case {
        const char* what;
        bool pressBeforeTheFade;
    };
    for (const Case& c : {Case{"tapped during the fade", false}, Case{"pressed before it, released during it", true}}) {
        clicks = 0;
        if (c.pressBeforeTheFade) press(sdl::InputType::PointerDown);
        // The two cases differ in which side of this call the press falls on. In both, the release
        // comes one frame into the fade and must not click.
        transition_->TransitionFade(SceneName::GAMESCENE_OFFLINE, 0.25f);
        if (!c.pressBeforeTheFade) press(sdl::InputType::PointerDown);
        Frame(1);
        press(sdl::InputType::PointerUp);
        EXPECT_EQ(clicks, 0) << c.what;

        while (transition_->ShouldFade() || transition_->ShowsLoadingScreen()) {
            const bool loading = transition_->ShowsLoadingScreen();
            Frame(1);
            // Leaves the loop on the very frame the loading screen goes, while the overlay is
            // still clearing. Waiting for idle would miss the moment at which input has to work
            // again.
            if (loading && !transition_->ShowsLoadingScreen()) break;  // the new scene is there
        }
        EXPECT_EQ(SceneManager::ActiveSceneName(), SceneName::GAMESCENE_OFFLINE);
        EXPECT_TRUE(ui.Enabled()) << c.what;
        press(sdl::InputType::PointerDown);
        press(sdl::InputType::PointerUp);
        EXPECT_EQ(clicks, 1) << c.what << ": the new scene takes presses while the overlay clears";
        // Lets the overlay finish clearing, so that the next case starts from an idle transition.
        RunToIdle(1);
    }

    // A fade to a scene that is not there gives the current scene its input back.
    Log::Capture log;
    transition_->TransitionFade("NoSuchScene", 0.25f);
    EXPECT_FALSE(ui.Enabled());
    RunToIdle(1);
    EXPECT_TRUE(ui.Enabled());
}

TEST_F(SceneTransitionTest, DurationThatIsNotAPositiveNumberIsRefused) {
    UISystem ui;
    // NaN is false in every ordered comparison, so a plain test for zero or less would let it
    // through; infinity is positive and needs its own refusal too.
    for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Log::Capture log;
        transition_->TransitionFade(SceneName::GAMESCENE_OFFLINE, duration);
        ASSERT_EQ(log.Lines().size(), 1u) << duration;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find("TransitionFade to \"GameOffline\" refused"), std::string::npos);
        // A refusal leaves nothing half started: no fade is pending and the widgets keep their
        // input.
        EXPECT_TRUE(Idle());
        EXPECT_TRUE(ui.Enabled());
    }
    Frame(3);
    EXPECT_TRUE(canvas_.fills.empty());
}

// Pins the literal values, since scenes are registered and loaded by these strings and other tests
// spell some of them out.
TEST(SceneNames, AreTheThreeScenesOfTheGame) {
    EXPECT_EQ(SceneName::GAMESCENE, "GameScene");
    EXPECT_EQ(SceneName::GAMESCENE_OFFLINE, "GameOffline");
    EXPECT_EQ(SceneName::TITLE, "Title");
}

}  // namespace
}  // namespace pawpath
