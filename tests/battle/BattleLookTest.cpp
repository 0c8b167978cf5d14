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
    float ScreenTop(const Widget& widget) { return UICanvas::Current().ToScreen({0, widget.CanvasBounds().yMax}).y; }
};

TEST_F(BattleLook, EveryStateOfTheBattleIsDrawnOnThreePhoneShapes) {
    battleBoards = true;
    for (const auto& [width, height] : {std::pair{750, 1334}, std::pair{1080, 2340}, std::pair{1536, 2048}}) {
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(shape);
        screenWidth = width;
        screenHeight = height;
        // A first battle: the rules card over the board, then the countdown.
        showRules = true;
        keepCountdown = true;
        StartBattle();
        showRules = false;
        keepCountdown = false;
        rival->playAtOnce = false;
        Seconds(0.5f);
        ASSERT_TRUE(Shown(Battle()._rulesCard.Get()));
        Capture(shape + "-rules");
        TapButton(Battle()._rulesCard.Get(), "BtnRulesOk");
        EXPECT_FALSE(Shown(Battle()._rulesCard.Get()));
        Seconds(1.3f);
        ASSERT_TRUE(Battle().CountingDown());
        EXPECT_EQ(Battle()._lblCountdown->Text(), "2");
        Capture(shape + "-countdown");
        SkipCountdown();

        // Your turn near its end, one tile selected.
        const TilePair pair = ConnectablePair();
        TapCell(pair.first);
        Seconds(16.6f);
        EXPECT_TRUE(Battle()._processManager->Warning());
        EXPECT_EQ(Battle()._processManager->_lblSeconds->Text(), "4");
        const auto yours = Capture(shape + "-turn-ending");
        ASSERT_TRUE(yours->Loaded());
        ASSERT_EQ(yours->Width(), width);
        const auto [tilesTop, tilesBottom] = TilesTopAndBottom();
        EXPECT_LT(ScreenBottom(*Battle()._processManager->GetGameObject().GetComponent<Widget>()), tilesTop);
        EXPECT_LT(tilesBottom, ScreenTop(*Battle().EmotionManager->_btnMessage->GetComponent<Widget>()))
            << "the chat row stands below the board";
        // A tall phone keeps a band at the top for its notch: about 30 dp (a phone is about
        // 360 dp wide) stay clear above the plates.
        if (height > 2 * width)
            for (const char* plate : {"TopRow/YouPlate", "TopRow/OpponentPlate"}) {
                GameObject* object = FindPath(*GameObject::Find("UI Root"), plate);
                ASSERT_TRUE(object) << plate;
                EXPECT_GE(ScreenTop(*object->GetComponent<Widget>()), 30.0f * float(width) / 360) << plate;
            }
        const double corner = Brightness(*yours, 0, height - 60, 40);

        // The bot's turn, thinking.
        TapCell(pair.second);
        FinishChange();
        Seconds(4.0f);
        Capture(shape + "-bot-turn");

        // The chat fan open, then a bubble each way, each beside its sender's plate.
        TapButton(Battle().EmotionManager->_btnMessage.Get());
        Seconds(0.3f);
        Capture(shape + "-chat-fan");
        TapButton(Battle().EmotionManager->_listEmotion[1].Get());
        rival->chatToSend = 3;
        Seconds(0.5f);
        Capture(shape + "-bubbles");
        for (UISprite* bubble : {Battle().EmotionManager->_displayContent.Get(), Battle().EmotionManager->_receivedContent.Get()})
            EXPECT_LT(ScreenBottom(*bubble), tilesTop) << "a bubble covers no tile";
        const float mine = Battle().EmotionManager->_displayContent->CanvasBounds().Center().x;
        const float theirs = Battle().EmotionManager->_receivedContent->CanvasBounds().Center().x;
        EXPECT_LT(mine, theirs) << "yours beside your plate on the left, the opponent's on the right";

        // The result of a win, a loss and a tie settled by the pairs, each on a battle of its own.
        for (const char* kind : {"win", "loss", "tie"}) {
            if (std::string(kind) != "win") {
                Reload(false);
                SkipCountdown();
                Seconds(1.0f);
            }
            BattleOutcome outcome;
            outcome.won = std::string(kind) != "loss";
            outcome.yourTime = outcome.won ? 42.34f : 96.5f;
            outcome.opponentTime = std::string(kind) == "tie" ? 42.34f : outcome.won ? 57.8f : 61.25f;
            outcome.yourPairs = std::string(kind) == "tie" ? 13 : 12;
            outcome.opponentPairs = 11;
            outcome.reason = std::string(kind) == "tie" ? WinReason::Pairs : WinReason::Time;
            Battle()._endingManager->SetOutcome(outcome);
            Battle()._endingManager->UpdateResult(outcome.won, outcome.yourTime, outcome.opponentTime);
            Seconds(0.5f);
            const auto result = Capture(shape + "-" + kind);
            EXPECT_LT(Brightness(*result, 0, height - 60, 40), corner * 0.8) << "the result dims the board";
        }
        TapButton(Battle()._endingManager->_content.Get(), "Share");
        Seconds(0.2f);
        EXPECT_TRUE(Shown(Battle()._endingManager->_lblNote.Get() ? &Battle()._endingManager->_lblNote->GetGameObject() : nullptr));
        Capture(shape + "-shared");

        // A battle played to its end, then its replay.
        Reload(false);
        SkipCountdown();
        PlayToEnd();
        ASSERT_TRUE(Shown(Battle()._endingManager->_content.Get()));
        // The twelfth result of the run brings the rate prompt over it.
        Battle()._endingManager->_rateUsController->SetActive(false);
        TapButton(Battle()._endingManager->_content.Get(), "Recording");
        ASSERT_TRUE(Battle().Replaying());
        Seconds(GameManager::kReplayStepSeconds * 6 + 0.1f);
        Capture(shape + "-replay");
        TapButton(Battle()._replayPanel.Get(), "BtnCloseReplay");
        EXPECT_FALSE(Battle().Replaying());
        app->Finish();
        app.reset();
    }
}

}  // namespace
}  // namespace pawpath::test
