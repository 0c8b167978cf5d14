/*
 * Sets up a battle before its first frame, then drives it by tapping cells and stepping frames.
 * BeforeFirstFrame hands a scripted opponent to the scene and keeps a plain pointer to it, so a
 * test can steer the rival only while the scene holds it. The pair helpers read the match's
 * current board, so a match must exist, and a pair goes stale once the board changes.
 */
#include "BattleFixture.h"

#include "board/rules/PairChoice.h"
#include "core/CommonDefine.h"
#include "platform/engine/Camera.h"

namespace pawpath::test {

std::optional<BattleMove> ScriptedOpponent::NextMove(const BattleMatch& match, float) {
    if (!playAtOnce) return std::nullopt;
    const std::vector<TilePair> pairs = ConnectablePairs(match.GetBoard());
    if (pairs.empty()) return std::nullopt;
    return BattleMove{pairs.front(), match.Turns().Turn()};
}

// Taken out as it is returned, so one set chat is sent once.
std::optional<int> ScriptedOpponent::NextChat(float) {
    const std::optional<int> icon = chatToSend;
    chatToSend.reset();
    return icon;
}

void BattleTest::PrepareBattle() {
    Battle().playOnLevelBoard = !battleBoards;
    CommonDefine::SetBattleRulesSeen(!showRules);
}

void BattleTest::SkipCountdown() {
    // Gives up after 600 frames, so a countdown held by the rules card ends the loop instead of
    // hanging the test.
    for (int frame = 0; frame < 60 * 10 && app && Battle().CountingDown() && !Battle().WaitingForOpponent() &&
                        !Battle().IsGameEnd;
         ++frame)
        Frames(1);
}

void BattleTest::BeforeFirstFrame() {
    // Cleared first, so a practice battle after a reload has no pointer to the last scene's
    // opponent.
    rival = nullptr;
    PrepareBattle();
    if (practiceBot) return;
    auto opponent = std::make_unique<ScriptedOpponent>();
    rival = opponent.get();
    Battle().SetOpponent(std::move(opponent));
}

GameManager& BattleTest::Battle() {
    auto* battle = FindObjectOfType<GameManager>();
    EXPECT_NE(battle, nullptr);
    return *battle;
}

void BattleTest::TapCell(CellPos p) {
    AnimalTile* tile = Battle().TileAt(p);
    ASSERT_NE(tile, nullptr) << p.Row << "," << p.Column;
    const Vec2 at = Camera::Main()->WorldToScreenPoint(tile->GetTransform().Position(), screenWidth, screenHeight);
    Tap({at.x, at.y});
}

TilePair BattleTest::ConnectablePair() {
    const std::vector<TilePair> pairs = ConnectablePairs(Battle().Match()->GetBoard());
    EXPECT_FALSE(pairs.empty());
    return pairs.empty() ? TilePair{} : pairs.front();
}

TilePair BattleTest::DifferentAnimals() {
    const pawpath::Board& board = Battle().Match()->GetBoard();
    const std::vector<CellPos> tiles = board.RemainingTiles();
    for (const CellPos& t : tiles)
        if (board.At(t).AnimalIndex != board.At(tiles.front()).AnimalIndex) return {tiles.front(), t};
    ADD_FAILURE() << "every tile shows the same animal";
    return {};
}

void BattleTest::PlayToEnd() {
    // Capped at 36,000 frames, so a battle that does not end fails below.
    for (int frame = 0; frame < 60 * 600 && !Battle().IsGameEnd; ++frame) {
        if (Battle()._canTouch) {
            PlayPair();
        } else {
            Frames(1);
        }
    }
    ASSERT_TRUE(Battle().IsGameEnd);
    Seconds(GameManager::kResultDelay + 0.1f);
}

}  // namespace pawpath::test
