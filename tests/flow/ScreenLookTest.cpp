// The board screen drawn headless in each of its states, on the design screen and on a tall
// phone. The frames land in flow-look/ of the build folder for a person to look at; the checks
// here catch a screen left undrawn or a popup that does not cover the board.
#include <filesystem>
#include <limits>

#include "FlowFixture.h"
#include "platform/engine/Camera.h"
#include "platform/sdl/Display.h"
#include "platform/ui/UIRoot.h"
#include "screens/EndingManagerOffline.h"
#include "screens/TitleManager.h"

namespace pawpath::test {
namespace {

// A rectangle of screen pixels, [x0, x1) x [y0, y1); empty when x0 >= x1.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1; }
    bool Inside(const PixelBox& outer) const { return x0 >= outer.x0 && y0 >= outer.y0 && x1 <= outer.x1 && y1 <= outer.y1; }
};

std::ostream& operator<<(std::ostream& out, const PixelBox& b) {
    return out << "[" << b.x0 << ", " << b.x1 << ") x [" << b.y0 << ", " << b.y1 << ")";
}

// Where two frames of the same screen differ.
PixelBox Difference(const sdl::test::Picture& a, const sdl::test::Picture& b) {
    PixelBox box{a.Width(), a.Height(), 0, 0};
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            if (sdl::test::Near(a.At(x, y), b.At(x, y), 8)) continue;
            box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
        }
    return box;
}

PixelBox OnScreen(const GameObject& object) {
    const UIRect r = object.GetComponent<Widget>()->CanvasBounds();
    const UICanvas canvas = UICanvas::Current();
    const sdl::PointF topLeft = canvas.ToScreen({r.xMin, r.yMax});
    const sdl::PointF bottomRight = canvas.ToScreen({r.xMax, r.yMin});
    return {int(std::floor(topLeft.x)), int(std::floor(topLeft.y)), int(std::ceil(bottomRight.x)),
            int(std::ceil(bottomRight.y))};
}

EndingManagerOffline& Ending() { return *FindObjectOfType<EndingManagerOffline>(); }

class ScreenLook : public FlowTest {
protected:
    std::unique_ptr<sdl::test::Picture> Capture(const std::string& name) { return CaptureFrame(PAWPATH_FLOW_LOOK_DIR, name); }
    void RunOut() {
        TapTile(0, 0);
        Board().SetTimeLeft(0);
        Frames(1);
    }
    // What a label draws, as the difference it makes to the frame: the frame with the label's
    // text against the frame with the label empty.
    PixelBox Ink(Label& label, const std::string& name) {
        const std::string text = label.Text();
        label.SetText("");
        const auto without = Capture(name + "-without");
        label.SetText(text);
        const auto with = Capture(name);
        return Difference(*without, *with);
    }
};

TEST_F(ScreenLook, EveryStateOfTheBoardScreenIsDrawnAndEachPopupDimsTheBoard) {
    StartGame(97, 12340, 3);  // the largest board
    Seconds(1.0f);
    const auto board = Capture("board");
    ASSERT_TRUE(board->Loaded());
    ASSERT_EQ(board->Width(), 750);
    // The board's middle holds tiles, not the sky around them.
    const sdl::Rgba sky = board->At(10, 660);
    EXPECT_GT(board->CountNot(sky, 100, 300, 650, 1100), 350 * 600);
    const double corner = Brightness(*board, 0, 1250, 40);

    struct State {
        const char* name;
        std::function<void()> reach;
    };
    const State states[] = {
        {"continue-popup", [this] { RunOut(); }},
        {"pause-popup", [this] { TapHud("TopRow/BtnPause"); }},
        {"ending-clear",
         [this] {
             SetContent(std::vector<std::string_view>(12, ". . . . . . . ."));
             Board().GameClear();
             Seconds(2.6f);  // the plain continue is up
         }},
        {"ending-game-over",
         [this] {
             RunOut();
             TapButton(Board()._continuePopup().Get(), "Panel/Decline");
             Seconds(0.5f);
         }},
    };
    for (const State& s : states) {
        SCOPED_TRACE(s.name);
        Reload();
        Seconds(0.5f);
        s.reach();
        const auto picture = Capture(s.name);
        ASSERT_TRUE(picture->Loaded());
        EXPECT_LT(Brightness(*picture, 0, 1250, 40), corner * 0.8) << "the popup dims what lies under it";
        // The panel's cream margin, left of its controls, is drawn over the dimmed board.
        EXPECT_GT(Brightness(*picture, 125, 760, 20), 200.0);
    }
}

// On the largest board the HUD rows stand clear of the tiles, on the design screen as on a tall
// phone, whose camera shows more above and below.
TEST_F(ScreenLook, TheHudStaysClearOfTheLargestBoard) {
    for (const auto& [width, height] : {std::pair{750, 1334}, std::pair{1080, 2340}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        screenWidth = width;
        screenHeight = height;
        StartGame(97);
        Seconds(0.5f);
        Capture("board-" + std::to_string(width) + "x" + std::to_string(height));
        const Camera& camera = *Camera::Main();
        float tilesTop = 1e9f, tilesBottom = -1e9f;
        for (AnimalTileOffline* tile : Board().RemainingTiles()) {
            const Bounds face = tile->_TileSprite->GetBounds();
            tilesTop = std::min(tilesTop, camera.WorldToScreenPoint(face.Max(), width, height).y);
            tilesBottom = std::max(tilesBottom, camera.WorldToScreenPoint(face.Min(), width, height).y);
        }
        const UICanvas canvas = UICanvas::Current();
        auto screenTop = [&](const char* path) {
            const UIRect r = FindPath(*GameObject::Find("UI Root"), path)->GetComponent<Widget>()->CanvasBounds();
            return canvas.ToScreen({0, r.yMax}).y;
        };
        auto screenBottom = [&](const char* path) {
            const UIRect r = FindPath(*GameObject::Find("UI Root"), path)->GetComponent<Widget>()->CanvasBounds();
            return canvas.ToScreen({0, r.yMin}).y;
        };
        EXPECT_LT(screenBottom("TopRow/TimeBar"), tilesTop);
        EXPECT_LT(screenBottom("TopRow/BtnPause"), tilesTop);
        EXPECT_GT(screenTop("BottomRow/BtnShuffle"), tilesBottom);
        app->Finish();
        app.reset();
    }
}

// A level and a score at the top of the int range are ten-digit figures: each is drawn inside
// its plate or panel, and the HUD's clear of its caption, on the design screen and a tall phone.
TEST_F(ScreenLook, TenDigitFiguresStayInsideTheirPlatesAndPanels) {
    constexpr int kTop = std::numeric_limits<int>::max();
    for (const auto& [width, height] : {std::pair{750, 1334}, std::pair{1080, 2340}}) {
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(shape);
        screenWidth = width;
        screenHeight = height;
        StartGame(kTop, kTop);
        Seconds(1.0f);  // the counter has reached the score
        for (Label* figure : {Board()._lblCurrentLevel.Get(), Board()._lblScore.Get()}) {
            SCOPED_TRACE(figure->GetGameObject().Parent()->Name());
            ASSERT_EQ(figure->Text(), std::to_string(kTop));
            GameObject& plate = *figure->GetGameObject().Parent();
            Label& caption = *plate.FindChild("Caption")->GetComponent<Label>();
            const std::string figureText = figure->Text();
            figure->SetText("");
            const PixelBox captionInk = Ink(caption, "top-caption-" + shape);
            figure->SetText(figureText);
            const PixelBox figureInk = Ink(*figure, "top-figure-" + shape);
            ASSERT_FALSE(captionInk.Empty());
            ASSERT_FALSE(figureInk.Empty());
            EXPECT_TRUE(figureInk.Inside(OnScreen(plate))) << figureInk << " in the plate " << OnScreen(plate);
            EXPECT_GT(figureInk.x0, captionInk.x1) << "the figure " << figureInk << " runs into the caption " << captionInk;
        }

        SetContent(std::vector<std::string_view>(12, ". . . . . . . ."));
        Board().GameClear();
        Seconds(2.6f);
        Label& cleared = *Ending()._LabelCurrentLevel;
        EXPECT_EQ(cleared.Text(), std::to_string(kTop));
        const PixelBox clearedInk = Ink(cleared, "top-cleared-" + shape);
        const PixelBox panel = OnScreen(*cleared.GetGameObject().Parent());
        EXPECT_FALSE(clearedInk.Empty());
        EXPECT_TRUE(clearedInk.Inside(panel)) << clearedInk << " in the panel " << panel;

        Reload();
        Seconds(0.5f);
        RunOut();
        TapButton(Board()._continuePopup().Get(), "Panel/Decline");
        Seconds(0.5f);
        Label& over = *Ending()._gameOverLabel;
        ASSERT_NE(over.Text().find(std::to_string(kTop)), std::string::npos) << over.Text();
        const PixelBox overInk = Ink(over, "top-game-over-" + shape);
        EXPECT_FALSE(overInk.Empty());
        EXPECT_TRUE(overInk.Inside(OnScreen(*over.GetGameObject().Parent()))) << overInk;
        app->Finish();
        app.reset();

        scene = "Title";
        StartGame(kTop, kTop, 0, false);
        Frames(2);
        Label& level = *FindObjectOfType<TitleManager>()->_LabelLevel;
        ASSERT_EQ(level.Text(), "Lv " + std::to_string(kTop));
        const PixelBox levelInk = Ink(level, "top-title-" + shape);
        EXPECT_FALSE(levelInk.Empty());
        EXPECT_TRUE(levelInk.Inside(OnScreen(*level.GetGameObject().Parent()))) << levelInk;
        app->Finish();
        app.reset();
        scene = "GameOffline";
    }
}

}  // namespace
}  // namespace pawpath::test
