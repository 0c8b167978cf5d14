#pragma once
// The battle controller, one per battle scene. It holds the battle (battle/rules) and keeps the
// board's tile objects, the turn bar, the chat and the result screen in step with it: the rules
// decide every move, turn and the winner; the controller reads the player's touches, asks the
// opponent for its moves, and shows and sounds what happened.
//
// A frame: the player's touch (on their turn) or the opponent's move (on its turn), then the
// turn clock, then the opponent's chat, then the turn bar and the totals.
//
// Sources: GameManager.cpp (start, frame, turns, end, background), GameManagerBoard.cpp (the
// tiles: layout, selection, moves shown, path lines).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/AnimalTile.h"
#include "battle/BattleOpponent.h"
#include "battle/EmotionManager.h"
#include "battle/EndingManger.h"
#include "battle/GameProcessManager.h"
#include "battle/rules/BattleMatch.h"
#include "battle/rules/BattleOutcome.h"
#include "board/BoardEffects.h"
#include "board/rules/BoardGeometry.h"
#include "board/rules/LevelTable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widget.h"

namespace pawpath {

class GameManager : public Component {
public:
    using SpriteLoader = std::function<std::shared_ptr<const Sprite>(std::string_view name)>;
    using TileGrid = std::vector<std::vector<Ref<AnimalTile>>>;

    static constexpr float kClearDelay = 0.15f;    // the path shows, then the pair goes
    static constexpr float kResultDelay = 0.8f;    // the last pair goes before the result shows
    static constexpr const char* kYourTurnText = "Your turn";
    static constexpr const char* kYouText = "YOU";
    static constexpr const char* kUntypedName = "Unknown";  // the store's default
    static constexpr float kCountdownSeconds = 3;  // before the first turn; no clock runs
    static constexpr const char* kWaitingForAnswerText = "Waiting for your friend...";
    static constexpr float kBoardMargin = 14;      // design px kept free around the board
    static constexpr float kMaxTileScale = 1.5f;   // the largest tiles of the level table

    // --- The battle's state ---
    bool IsMasterClient = false;
    bool IsGameEnd = false;
    bool _canTouch = false;           // the player's turn: their touches count
    bool _IsGameReady = false;        // the board is dealt and laid out
    bool _ShouldUpdateTimer = false;  // the turn clock runs
    float _currentTime = 0;           // seconds used of the turn in play
    bool ShouldPraticeWithBot = false;
    bool BotTurn = false;             // the opponent is to move
    bool IsPlayerLeftRoom = false;
    Ref<pawpath::EmotionManager> EmotionManager;  // set by the chat panel when it starts
    Ref<GameProcessManager> _processManager;
    Ref<EndingManger> _endingManager;
    float TimePerTurn = BattleTurns::kTimePerTurn;
    float _totalYourTime = 0;
    float _totalOpponentTime = 0;
    std::optional<double> _lastEnterBgDateTime;  // wall clock, seconds since the epoch

    // --- Set by the scene ---
    GridData Dt;                       // the level table: its rows give the tile scale
    // The battle is dealt on the saved level's own board instead of a battle board (the small
    // boards of quick checks).
    bool playOnLevelBoard = false;
    Ref<AnimalTile> _tilePrefab;
    Ref<SpriteRenderer> _linePrefab;
    std::vector<std::shared_ptr<const Sprite>> _listTileSprite;  // the faces, by name
    SpriteLoader _loadSprite;          // the animal pictures, "Animals/{name}"
    Ref<Label> _lblYourTime;
    Ref<Label> _lblOpponentTime;
    Ref<Label> _lblOpponentName;
    Ref<Label> _lblYourName;
    // The board fills the screen between the lower edge of the first and the upper edge of the
    // second, as wide as the screen; without them it keeps the level table's tile scale.
    Ref<Widget> _boardTop;
    Ref<Widget> _boardBottom;
    Ref<Label> _lblCountdown;          // "3", "2", "1" over the board before the first turn
    Ref<GameObject> _rulesCard;        // the rules, on the player's first battle
    Ref<GameObject> _replayPanel;      // the way out of a replay, shown while one plays
    Ref<GameObject> _waitingPanel;     // shown while a friend is awaited, with its cancel control
    Ref<Label> _lblWaiting;
    std::shared_ptr<BoardEffects> effects = BoardEffects::Default();

    // A friend battle gives up after this long in the background (the friend wins by forfeit).
    static constexpr double kBackgroundGraceSeconds = 10.0;

    // The opponent, given before the scene's first frame; without one the battle is a practice
    // against the bot, dealt from the shared generator.
    void SetOpponent(std::unique_ptr<BattleOpponent> opponent) { opponent_ = std::move(opponent); }
    BattleOpponent* Opponent() const { return opponent_.get(); }
    void SendChatEvent(int value);
    // The waiting panel's cancel control: leave the room and go back to the title.
    void CancelWaitingTouched();
    // The result's last-recording control: the battle just finished plays again on the board,
    // move by move, from the moves both sides made; the result comes back at its end.
    void PlayLastRecording();
    // The replay's way out, at any moment.
    void CloseReplayTouched();
    bool Replaying() const { return replay_.has_value(); }
    static constexpr float kReplayStepSeconds = 0.7f;
    // The rules card's control: the card goes, and the countdown runs.
    void RulesCardTouched();
    // Before the first turn: the rules card, the friend's answer or the countdown.
    bool CountingDown() const { return !turnsBegun_; }
    float CountdownLeft() const { return countdownLeft_; }
    // The battle was stopped before its end (connection lost, a message out of place).
    bool Stopped() const { return stopped_; }
    const std::string& StopText() const { return stopText_; }
    bool WaitingForOpponent() const { return waitingForOpponent_; }

    // --- For the view, bots and tests ---
    const BattleMatch* Match() const { return match_ ? &*match_ : nullptr; }
    AnimalTile* TileAt(CellPos p) const;
    Ref<AnimalTile> Selected() const { return selected_; }
    // Once over: whether this side won.
    std::optional<bool> YouWon() const;
    // Once over: how, in words (the margin, the pairs, the tie's rule).
    BattleOutcome Outcome() const;
    bool Paused() const { return paused_; }

protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool isPause) override;
    void RemapRefs(const CloneMap& map) override;

private:
    // GameManager.cpp
    void BeginBattle();
    void StopBattle(const BattleOpponent::Stop& stop);
    void GiveUp();
    void ApplyTurnState(TurnEvent event);
    void RefreshHud();
    // The countdown's frame; true once the first turn began.
    bool CountDown(float dt);
    void CloseRulesCard();
    void StepReplay(float dt);
    void EndReplay();
    // The board the tiles show: the replay's while one plays.
    const Board& ShownBoard() const { return replay_ ? replay_->GetBoard() : match_->GetBoard(); }
    void EndBattle();
    void ShowResult(bool won);
    std::string OpponentName() const;
public:
    // The name on the player's plate: the one typed on the title, or "YOU".
    static std::string YourName();
    // The name typed on the title, or empty.
    static std::string TypedName();
private:
    // GameManagerBoard.cpp
    void LayOutBoard();
    // Sizes and places the tiles in the screen's room for the board; again on the first frame,
    // once every widget has taken its place for the screen.
    void FitBoard();
    void UpdateInput();
    void ApplyMove(BattleSide who, const BattleMove& move);
    void ShowMove(const MoveResult& result, const BattleMove& move);
    void SyncTiles();
    void ShowTile(AnimalTile& tile, const Cell& cell);
    void ShowFace(AnimalTile& tile) const;
    void DropSelection();
    Vec3 PathPoint(CellPos p) const;
    std::shared_ptr<const Sprite> AnimalSprite(int index);

    std::unique_ptr<BattleOpponent> opponent_;
    std::optional<BattleMatch> match_;
    TileGrid tiles_;
    BoardGeometry geometry_;
    Vec2 boardOffset_{};    // where the board's centre stands, world units
    float tileScale_ = 1;   // of the tiles, against the template
    bool fittedOnFrame_ = false;
    bool turnsBegun_ = false;
    std::optional<BattleMatch> replay_;
    std::size_t replayNext_ = 0;
    float replayWait_ = 0;
    bool holdForRules_ = false;  // a practice battle waits for the rules card's close
    float countdownLeft_ = kCountdownSeconds;
    Ref<AnimalTile> selected_;
    std::vector<std::shared_ptr<const Sprite>> animalSprites_;  // loaded on first use
    bool paused_ = false;
    bool resultShown_ = false;
    bool waitingForOpponent_ = false;
    bool stopped_ = false;
    std::optional<bool> forfeit_;  // won (the friend left) or lost (this side gave up) by forfeit
    std::string stopText_;
};

}  // namespace pawpath
