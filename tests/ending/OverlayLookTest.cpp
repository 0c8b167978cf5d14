// The overlays drawn on a headless 750 x 1334 screen over a backdrop: each dims what lies under it,
// shows its art, and every control it shows takes presses where it is drawn. The frames are kept
// as PNGs under the build folder (screens-look/) to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScreensTestKit.h"
#include "TestSupport.h"
#include "core/CommonDefine.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Graphics.h"
#include "platform/sdl/Canvas.h"
#include "platform/sdl/Display.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UISystem.h"
#include "screens/EndingOverlay.h"
#include "screens/HintButton.h"
#include "screens/PausePopup.h"
#include "screens/RatePrompt.h"
#include "screens/SceneName.h"

namespace pawpath::test {
namespace {

using sdl::Rgba;

// One overlay to check, with its two steps split by time: build runs while the test scene is being
// built, show runs inside a later frame, once build has handed back the object.
struct Look {
    const char* name;
    // Builds the overlay under the UI root; returns the object whose controls are checked.
    std::function<GameObject&(GameObject& ui)> build;
    // Puts it in the state to look at, on a later frame (as the board would).
    std::function<void(GameObject& built)> show;
    std::vector<const char*> controls;  // paths below the built object
    bool dims = true;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter; without
// it the struct would be dumped as raw bytes.
void PrintTo(const Look& look, std::ostream* out) { *out << look.name; }

class OverlayLook : public ScreensTest, public ::testing::WithParamInterface<Look> {
protected:
    // The body runs before the members below are destroyed, so the display and pictures still
    // exist while the scene is replaced. The load needs the extra frame to be carried out.
    ~OverlayLook() override {
        SceneManager::LoadScene(SceneName::TITLE);  // the widgets' pictures go before the display
        Frames(1);
    }
    // A fatal failure here keeps the test body from running, which matters because Capture
    // dereferences both the canvas and the display.
    void SetUp() override {
        ASSERT_NE(display, nullptr);
        std::filesystem::create_directories(kLookFolder);
    }
    // Draws the UI alone over opaque black, then reads the picture back from the saved PNG, so the
    // pixels compared are those in the kept file. A failed save does not stop the test here; the
    // caller checks Loaded().
    sdl::test::Picture Capture(const std::string& name) {
        canvas->Clear({0, 0, 0, 255});
        ui.Draw(*canvas, &pictures, display.get());
        const std::string file = std::string(kLookFolder) + "/" + name + ".png";
        EXPECT_TRUE(display->SaveCapture(file));
        return sdl::test::Picture(file);
    }
    static int Brightness(Rgba c) { return c.r + c.g + c.b; }

    static constexpr const char* kLookFolder = PAWPATH_SCREENS_LOOK_DIR;
    // Order matters: the pictures, canvas and graphics scope hold pointers to members declared
    // above them, and destruction runs in reverse, so the display goes last of the four.
    std::unique_ptr<sdl::Display> display = sdl::Display::Open({.width = 750, .height = 1334, .headless = true});
    sdl::Resources pictures{display.get(), nullptr};
    // Stays null when the display did not open, so construction does not dereference a null
    // display and SetUp can report the failure.
    std::unique_ptr<sdl::Canvas> canvas = display ? std::make_unique<sdl::Canvas>(*display) : nullptr;
    ScopedGraphics graphics{display.get(), &pictures, canvas.get()};
    UISystem ui;
};

TEST_P(OverlayLook, DimsTheScreenShowsItsArtAndEveryControlTakesPressesWhereItIsDrawn) {
    const Look& look = GetParam();
    GameObject* checked = nullptr;
    Play([&] {
        GameObject& root = GameObject::Create("UI");
        // The dimming check needs something bright below the overlay: on the black that Capture
        // clears to, the sum is 0 and nothing can be darker.
        UISprite& backdrop = GameObject::Create("Backdrop", &root).AddComponent<UISprite>();
        backdrop.SetSprite("Backgrounds/BG_01", true);
        backdrop.Stretch();
        checked = &look.build(root);
    });
    ASSERT_NE(checked, nullptr);
    InFrame([&] { look.show(*checked); });
    // At 1/60 s a frame this is about 2.67 s of game time.
    Frames(160);  // past every delayed control
    ASSERT_TRUE(checked->ActiveInHierarchy());

    sdl::test::Picture frame = Capture(look.name);
    ASSERT_TRUE(frame.Loaded());
    // No frame is stepped between the two captures, so animations stand still and the overlay is
    // the one difference. It is switched back on for the hit tests below.
    checked->SetActive(false);
    sdl::test::Picture backdrop = Capture(std::string(look.name) + "-under");
    checked->SetActive(true);
    if (look.dims) {
        // Samples near two opposite corners. The overlay must take off more than a quarter of the
        // brightness: a backdrop sum of 400 gives a limit of 400 * 3 / 4 = 300, so 299 passes and
        // 300 fails.
        for (auto [x, y] : {std::pair{8, 8}, std::pair{740, 1320}})
            EXPECT_LT(Brightness(frame.At(x, y)), Brightness(backdrop.At(x, y)) * 3 / 4) << x << "," << y;
    }
    for (const char* path : look.controls) {
        GameObject* control = FindPath(*checked, path);
        ASSERT_NE(control, nullptr) << path;
        auto* button = control->GetComponent<Button>();
        ASSERT_NE(button, nullptr) << path;
        // Comparing with the button itself, not just with non-null, catches another control lying
        // over its centre and taking the press.
        EXPECT_EQ(ui.HitTest(button->CanvasBounds().Center()), button) << path << " is covered";
        EXPECT_FALSE(button->SpriteName().empty()) << path << " has no picture";
        const UIRect box = button->CanvasBounds();
        // Canvas x runs from the middle of the 750-wide screen, so its edges are -375 and 375.
        // Just the sides are checked, not top and bottom.
        EXPECT_GE(box.xMin, -375) << path;
        EXPECT_LE(box.xMax, 375) << path;
    }
}

EndingManagerOffline& EndingOf(GameObject& built) { return *built.GetComponent<EndingManagerOffline>(); }
GameObject& BuildEnding(GameObject& ui) { return BuildEndingOverlay(ui).screen.GetGameObject(); }
GameObject& BuildHint(GameObject& ui) { return BuildHintButton(ui, 10).button.GetGameObject(); }

INSTANTIATE_TEST_SUITE_P(
    Overlays, OverlayLook,
    ::testing::Values(
        Look{"ending-clear", BuildEnding,
             [](GameObject& built) {
                 CommonDefine::CurrentLevel(8);
                 EndingOf(built).ShowClearContent();
             },
             {"ClearContent/Panel/Btnx3", "ClearContent/Panel/Btnx1"}},
        Look{"ending-gameover", BuildEnding,
             [](GameObject& built) { EndingOf(built).ShowGameOverContent(1234, 5); },
             {"GameOverContent/Panel/Retry", "GameOverContent/Panel/Home", "GameOverContent/Panel/Rate"}},
        Look{"pause", [](GameObject& ui) -> GameObject& { return BuildPausePopup(ui).screen.GetGameObject(); },
             [](GameObject& built) { built.GetComponent<PauseManager>()->Show(); },
             {"Panel/Resume", "Panel/Home", "Panel/Rate"}},
        Look{"rate-prompt", [](GameObject& ui) -> GameObject& { return BuildRatePrompt(ui).GetGameObject(); },
             [](GameObject& built) { built.SetActive(true); }, {"Panel/Rate", "Panel/Cancel"}},
        Look{"hint-count", BuildHint, [](GameObject&) { CommonDefine::SetTotalHints(3); }, {""}, false},
        Look{"hint-video", BuildHint, [](GameObject&) { CommonDefine::SetTotalHints(0); }, {""}, false}),
    [](const auto& info) {
        // GoogleTest allows no dashes in parameter names, so "ending-clear" becomes "endingclear",
        // while the PNG keeps its dash. Names must still differ once the dashes are gone.
        std::string name = info.param.name;
        std::erase(name, '-');
        return name;
    });

}  // namespace
}  // namespace pawpath::test
