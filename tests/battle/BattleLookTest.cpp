// The battle screen drawn headless in each of its states on three phone shapes. The frames land
// in battle-look/ of the build folder for a person to look at; the checks catch a HUD that runs
// into the board and a result that does not cover it.
#include <filesystem>

#include "BattleFixture.h"
#include "platform/engine/Camera.h"
#include "platform/sdl/Display.h"
#include "platform/ui/UIRoot.h"

namespace pawpath::test {
namespace {

class BattleLook : public BattleTest {
protected:
    std::unique_ptr<sdl::test::Picture> Capture(const std::string& name) {
        return CaptureFrame(PAWPATH_BATTLE_LOOK_DIR, name);
    }
    // The screen rows the tiles cover, and the lowest row of a widget.
    std::pair<float, float> TilesTopAndBottom() {
        const Camera& camera = *Camera::Main();
        float top = 1e9f, bottom = -1e9f;
        const pawpath::Board& board = Battle().Match()->GetBoard();
        for (const CellPos& p : board.RemainingTiles()) {
            const Bounds face = Battle().TileAt(p)->_spriteRenderer->GetBounds();
            top = std::min(top, camera.WorldToScreenPoint(face.Max(), screenWidth, screenHeight).y);
            bottom = std::max(bottom, camera.WorldToScreenPoint(face.Min(), screenWidth, screenHeight).y);
        }
        return {top, bottom};
    }
    float ScreenBottom(const Widget& widget) {
        return UICanvas::Current().ToScreen({0, widget.CanvasBounds().yMin}).y;
    }
};

TEST_F(BattleLook, EveryStateOfTheBattleIsDrawnOnThreePhoneShapes) {
    for (const auto& [width, height] : {std::pair{750, 1334}, std::pair{1080, 1920}, std::pair{1080, 2340}}) {
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(shape);
        screenWidth = width;
        screenHeight = height;
        StartBattle(40);
        rival->playAtOnce = false;
        Seconds(0.5f);

        // Your turn, one tile selected.
        TapCell(ConnectablePair().first);
        Seconds(3.0f);
        const auto yours = Capture(shape + "-your-turn");
        ASSERT_TRUE(yours->Loaded());
        ASSERT_EQ(yours->Width(), width);
        const auto [tilesTop, tilesBottom] = TilesTopAndBottom();
        EXPECT_LT(ScreenBottom(*Battle()._processManager->GetGameObject().GetComponent<Widget>()), tilesTop);
        EXPECT_LT(tilesBottom, static_cast<float>(height));
        const double corner = Brightness(*yours, 0, height - 60, 40);

        // The bot's turn, thinking.
        TapCell(ConnectablePair().second);
        FinishChange();
        Seconds(4.0f);
        Capture(shape + "-bot-turn");

        // The chat fan open, then a bubble each way.
        TapButton(Battle().EmotionManager->_btnMessage.Get());
        Seconds(0.3f);
        Capture(shape + "-chat-fan");
        TapButton(Battle().EmotionManager->_listEmotion[1].Get());
        rival->chatToSend = 3;
        Seconds(0.5f);
        Capture(shape + "-bubbles");

        // The result, won and lost, each on a battle of its own.
        for (const bool win : {true, false}) {
            if (!win) {
                Reload(false);
                Seconds(1.0f);
            }
            Battle()._endingManager->UpdateResult(win, win ? 42.34f : 96.5f, win ? 57.8f : 61.25f);
            Seconds(0.5f);
            const auto result = Capture(shape + (win ? "-win" : "-loss"));
            EXPECT_LT(Brightness(*result, 0, height - 60, 40), corner * 0.8) << "the result dims the board";
        }
        app->Finish();
        app.reset();
    }
}

}  // namespace
}  // namespace pawpath::test
