#pragma once
// The real game, headless, on the battle scene: the flow fixture opened on "GameScene", with a
// scripted opponent put in before each battle's first frame (the practice bot when asked), and
// touches of the board's cells through the input queue.
#include <optional>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "battle/BattleOpponent.h"
#include "battle/GameManager.h"

namespace pawpath::test {

// Moves when told to: the first connectable pair of the board, at once.
class ScriptedOpponent : public BattleOpponent {
public:
    std::string Name() const override { return "Rival"; }
    std::optional<BattleMove> NextMove(const BattleMatch& match, float dt) override;
    void OnYourChat(int icon) override { chatsFromYou.push_back(icon); }
    std::optional<int> NextChat(float) override;

    bool playAtOnce = true;
    std::optional<int> chatToSend;
    std::vector<int> chatsFromYou;
};

class BattleTest : public FlowTest {
protected:
    BattleTest() { scene = "GameScene"; }

    // A battle on the board of `level` (1: two rows of four).
    // The countdown to the first turn is run out (keep it with `keepCountdown`).
    void StartBattle(int level = 1) {
        StartGame(level, 0, 0, false);
        if (!keepCountdown) SkipCountdown();
    }
    // Runs frames until the first turn began, or while the scene waits for its friend.
    void SkipCountdown();
    void BeforeFirstFrame() override;
    // The board choice and the rules card's memory, before the battle's first frame.
    void PrepareBattle();
    bool keepCountdown = false;
    bool showRules = false;  // the rules card of a first battle shows
    // Battles on the battle boards (middle size) instead of the saved level's own board.
    bool battleBoards = false;

    GameManager& Battle();
    const BattleTurns& Turns() { return Battle().Match()->Turns(); }
    void TapCell(CellPos p);
    // Two tiles that connect, and two that show different animals.
    TilePair ConnectablePair();
    TilePair DifferentAnimals();
    void PlayPair() {
        const TilePair pair = ConnectablePair();
        TapCell(pair.first);
        TapCell(pair.second);
    }
    // Runs the pause between turns out.
    void FinishChange() { Seconds(BattleTurns::kChangeSeconds + 0.05f); }
    // Plays the player's turns until the battle is over and its result shows.
    void PlayToEnd();

    bool practiceBot = false;  // keep the scene's own practice bot
    ScriptedOpponent* rival = nullptr;
};

}  // namespace pawpath::test
