// The board screen drawn headless in each of its states, on the design screen and on a tall
// phone. The frames land in flow-look/ of the build folder for a person to look at; the checks
// here catch a screen left undrawn or a popup that does not cover the board.
#include <filesystem>

#include "FlowFixture.h"
#include "platform/engine/Camera.h"
#include "platform/sdl/Display.h"
#include "platform/ui/UIRoot.h"
#include "screens/EndingManagerOffline.h"

namespace pawpath::test {
namespace {

class ScreenLook : public FlowTest {
protected:
    std::unique_ptr<sdl::test::Picture> Capture(const std::string& name) { return CaptureFrame(PAWPATH_FLOW_LOOK_DIR, name); }
    void RunOut() {
        TapTile(0, 0);
        Board().SetTimeLeft(0);
        Frames(1);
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

}  // namespace
}  // namespace pawpath::test
