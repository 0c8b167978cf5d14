#pragma once
// The single-player board controller, one per board scene. It keeps the board's value model
// (board/rules) and the grid of tile objects in step: the rules decide every match, slide,
// shuffle and hint; the controller mirrors the outcome into the tiles and plays the effects
// (path lines, score, time penalty, camera shake, sound, vibration). The attempt itself (touches,
// clock, time left, time-outs and the continue, the score counter, the end) is the value
// `Attempt` (board/rules/Attempt.h): the controller drives it and shows it.
//
// Sources, by concern:
//   GameManagerOfflineLayout.cpp   InitMap, TestLevel, ClearGrid, GetTileSprite, the grid
//   GameManagerOfflineConnect.cpp  checkConnect with its effects, CreateLine, PossiblePair
//   GameManagerOfflineClear.cpp    ClearTiles, the clearing action, UpdateGrid
//   GameManagerOfflineStuck.cpp    CheckStuckThenShuffle, isGameGetStuck, ShowHint, HintTouched
//   GameManagerOfflineVideo.cpp    the rewarded videos: the shuffle button, a hint on an empty stock
//   GameManagerOfflinePlay.cpp     the level start and the frame step: selection, countdown, score
//   GameManagerOfflineFlow.cpp     clear, time-out with its continue offer, tap to start, pause and
//                                  background, restart
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "board/AnimalTileOffline.h"
#include "board/BoardEffects.h"
#include "board/EndingScreen.h"
#include "board/PauseScreen.h"
#include "board/rules/Attempt.h"
#include "board/rules/Board.h"
#include "board/rules/BoardGeometry.h"
#include "board/rules/Gravity.h"
#include "board/rules/LevelTable.h"
#include "board/rules/PairSearch.h"
#include "board/rules/PathSearch.h"
#include "core/Singleton.h"
#include "platform/engine/Math.h"
#include "platform/engine/RefTable.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteCopies.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace pawpath {

class GameManagerOffline : public SceneSingleton<GameManagerOffline> {
public:
    using FallDirection = pawpath::FallDirection;
    using TileGrid = std::vector<std::vector<Ref<AnimalTileOffline>>>;

    static constexpr float kClearDelay = 0.15f;  // match to removal, and the life of a path line
    static constexpr float kMismatchPenalty = Attempt::kMismatchPenalty;  // seconds off the clock
    static constexpr float kShakeSeconds = 0.1f;
    static constexpr float kShakeStrength = 0.03f;
    static constexpr int kShakeVibrato = 30;
    static constexpr float kShakeRandomness = 90.0f;

    GameManagerOffline() = default;
    GameManagerOffline(const GameManagerOffline&) = default;

    static constexpr float kContinueOfferSeconds = 6.0f;  // the continue offer waits this long
    static constexpr float kContinueSeconds = Attempt::kContinueSeconds;    // time left after a watched video
    static constexpr float kScoreStepSeconds = Attempt::kScoreStepSeconds;  // the score counter's pace
    static constexpr float kReductionPerLevel = 1.3f;     // seconds less per level past the table
    static constexpr float kMaxReduction = 60.0f;
    static constexpr int kOverlayStarts = 2;              // board starts of a run that wait for a tap
    // The scene registry's name for the board scene, which a restart loads afresh.
    static constexpr std::string_view kBoardScene = "GameOffline";

    // --- Level play: the scene sets the references ---
    // The attempt's state (touches, clock, time, time-outs, score) is the Attempt value below;
    // these read it under the names the scene, the bots and the tests use.
    bool _canTouch() const { return attempt_.TakesTouches(); }  // board touches are handled
    Ref<Slider> _processManager;      // the time bar: time left / level time
    Ref<Label> _lblScore;
    Ref<Label> _lblCurrentLevel;      // "{0:00}"
    Ref<IEndingScreen> _endingManager;
    Ref<IPauseScreen> _pauseManager;
    // The board's own popups, by key: each builder registers its popup here once, and a copy of
    // the controller remaps them all. A new popup is a key, a builder and its handlers.
    enum class Popup { TapToStart, ContinueOffer, Count };
    RefTable<Popup> popups;
    const Ref<GameObject>& _tapToStart() const { return popups[Popup::TapToStart]; }
    const Ref<GameObject>& _continuePopup() const { return popups[Popup::ContinueOffer]; }
    LineData _CData;                  // the table row being played
    bool ShouldUpdateTimer() const { return attempt_.ClockRuns(); }
    float _timeCount() const { return attempt_.SecondsLeft(); }              // the countdown
    float _levelTimeCountDown() const { return attempt_.LevelSeconds(); }    // fixed at the start
    int _timeGetGameOver() const { return attempt_.TimeOuts(); }             // the second is final
    int _currentLevel = 0;            // chooses the slide after each match
    int _currentScore() const { return attempt_.ShownScore(); }   // counts up towards _desiredScore
    int _stepScore() const { return attempt_.ScoreStep(); }
    float _stepTime() const { return attempt_.SinceScoreStep(); }
    int _desiredScore() const { return attempt_.Score(); }        // the real score of the run
    // Not the countdown: the clock time used since the overlay tap, only for log lines.
    float _TimeCount() const { return attempt_.SecondsPlayed(); }
    const Attempt& CurrentAttempt() const { return attempt_; }
    // For tests, bots and tools: the countdown as if this much time were left.
    void SetTimeLeft(float seconds) { attempt_.SetSecondsLeft(seconds); }

    // --- Board: set by the scene, or by the layout ---
    GridData Dt;
    int _mapRow = 0;
    int _mapCol = 0;
    TileGrid _listAnimalTileOfflines;  // [_mapRow][_mapCol]
    Vec3 _tileSize;                    // cell pitch in world units; z the scaled tile depth
    Ref<AnimalTileOffline> _tilePrefaps;
    Ref<SpriteRenderer> _linePrefaps;
    Ref<SpriteRenderer> _lineJointTemplate;  // a disc at each turn and end, for round joins
    Ref<SpriteRenderer> _sparkleTemplate;    // the burst where a matched pair goes
    Ref<Label> _lblPointsRise;                // hidden: copied for the points a match gains
    std::vector<std::shared_ptr<const Sprite>> _ListTileSprite;
    Ref<AnimalTileOffline> _lastTileSelected;
    int _TestLevel = 0;
    Ref<GameObject> _ParrentGrid;
    static constexpr const auto& ListAnimalName = pawpath::ListAnimalName;
    RoutineHandle _continueCoroutine;  // the running continue time-out, if any

    // Every reference to the scene's own objects, in one list: a copy of the controller (a copied
    // scene tree) points each of them at the copy's objects by walking this list in RemapRefs, so a
    // new reference to a scene object is added here and nowhere else. The ending and pause screens
    // are held through their interfaces and are shared by the copy, so they are not listed.
    static constexpr auto kSceneRefs = std::tuple{
        &GameManagerOffline::_processManager,    &GameManagerOffline::_lblScore,
        &GameManagerOffline::_lblCurrentLevel,   &GameManagerOffline::popups,
        &GameManagerOffline::_tilePrefaps,       &GameManagerOffline::_linePrefaps,
        &GameManagerOffline::_lineJointTemplate, &GameManagerOffline::_sparkleTemplate,
        &GameManagerOffline::_lastTileSelected,  &GameManagerOffline::_ParrentGrid,
        &GameManagerOffline::_listAnimalTileOfflines, &GameManagerOffline::_lblPointsRise,
    };

    // Everything the board does or reads outside the scene (sound, music, vibration, analytics,
    // saved progress and hints, ad requests and their answers, the message box); tests put a
    // recorder here.
    std::shared_ptr<BoardEffects> effects = BoardEffects::Default();

    // --- Layout ---
    // Lays out and deals the board of _CData, then makes sure a pair can be connected.
    void InitMap();
    // The level preview: the board of the row for _TestLevel under a fresh "Grid" object, not
    // playable; the playable board is left alone.
    void TestLevel();
    void ClearGrid();
    // The first sprite of _ListTileSprite whose name contains `name`; null when none does.
    std::shared_ptr<const Sprite> GetTileSprite(std::string_view name) const;

    // --- Path search and its effects ---
    // shouldClear: the player's attempt (draws, scores and clears on success, penalises a
    // mismatch); otherwise a test that only answers, apart from dropping the selection when
    // it fails.
    bool checkConnect(AnimalTileOffline& tile1, AnimalTileOffline& tile2, bool shouldClear);
    // One path segment between two world points, shown for kClearDelay seconds.
    void CreateLine(Vec3 from, Vec3 to);
    // A small burst of stars at a matched tile, played as it goes.
    void PlayMatchSparkle(Vec3 at);
    static constexpr float kSparkleSeconds = 0.45f;
    static constexpr int kSparkleStars = 6;
    // A removed tile pops: its picture swells and fades where it was.
    void PlayPop(const AnimalTileOffline& tile);
    // A copy drawn for `seconds` that looks like `part` where it is (its picture, tint and world
    // size); null when none can be made.
    SpriteRenderer* GhostOf(const SpriteRenderer& part, float seconds, int sortingOrder);
    static constexpr float kPopSeconds = 0.22f;
    // The points a match gains, rising from between the pair and fading.
    void ShowPointsRise(Vec3 from, Vec3 to, int points);
    static constexpr float kPointsRiseSeconds = 0.8f;
    // A shuffle shown: each animal flies from a cell that held it before to its new cell, once
    // no ad covers the board. `before` is each remaining cell's animal before the shuffle.
    void ShowShuffle(const std::vector<std::pair<CellPos, int>>& before);
    std::vector<std::pair<CellPos, int>> AnimalsNow() const;
    static constexpr float kShuffleFlightSeconds = 0.4f;
    // Empty, or a connectable pair: the partner found, then the tile the search started from.
    std::vector<AnimalTileOffline*> PossiblePair();

    // --- Clearing and sliding ---
    // Empties both cells at once; they disappear, and the board slides, kClearDelay later.
    void ClearTiles(AnimalTileOffline& tile1, AnimalTileOffline& tile2);
    // The slide of _currentLevel for the two emptied cells.
    void UpdateGrid(AnimalTileOffline& tile1, AnimalTileOffline& tile2);

    // --- Stuck check and hints ---
    // Ends the level when at most one tile is left (with shouldCheckClear), else reshuffles
    // while no pair can be connected. A board that can never be solved is logged, not looped on.
    void CheckStuckThenShuffle(bool shouldCheckClear);
    bool isGameGetStuck(const std::vector<AnimalTileOffline*>& listRemain);
    void ShowHint();
    // From the stock; with an empty stock, for a rewarded video (countdown and touches wait).
    void HintTouched();
    // The video's answer: two hints into the stock and one shown at once when watched.
    void RewardHint(bool isComplete);
    // Mixes the board once after a watched rewarded video; without a video nothing happens.
    void ShuffleTouched();
    void DoShuffle(bool value);

    // --- Level play ---
    // The selection: a touch highlights a tile, a second one tries the pair.
    void UpdateInput();
    void AddScore(int value);
    void UpdateScore();
    void UpdateScoreLabel();
    void UpdateTimer();
    // The last pair is gone: the next level and the whole score are saved, the clear shows.
    void GameClear();
    // A time-out: the first offers one continue for a video; the second is final.
    void GameOver();
    void AcceptContinueTouched();
    void DecineContinueTouched();
    void OnReward(bool isComplete);
    void TapToStartTouched();
    void PauseTouched();
    // From the pause popup: the clock and touches on, the music on again.
    void Resume();
    // The same level again, from the saved score, after the ending interstitial's answer.
    void ResetTouched();
    void DoReset();

    // --- The model behind the tiles ---
    const Board& BoardModel() const { return board_; }
    // Puts `content` (of the laid-out size) into the cells: each shows its animal or is emptied.
    // For tests, bots and tools; the selection and the pairs waiting to be cleared are dropped.
    // False, with an error line, when the size differs.
    bool SetBoardContent(const Board& content);
    const BoardGeometry& Geometry() const { return geometry_; }
    AnimalTileOffline* TileAt(CellPos p) const;
    // The tiles still in play, row by row, column by column.
    std::vector<AnimalTileOffline*> RemainingTiles() const;
    // Where a path point is drawn: a cell's centre, or one pitch outside the outermost cell for
    // a point of the free border.
    Vec3 PathPoint(CellPos p) const;
    // Pairs matched and waiting for their clearing action.
    int PendingClears() const { return static_cast<int>(pendingClears_.size()); }
    // Shuffle passes the stuck check made by itself in this attempt (the layout's included).
    int AutoShuffles() const { return autoShuffles_; }

protected:
    // The level start: the row and time of the saved level, the board, the music, the overlay.
    void Start() override;
    // Selection, then countdown, then score counter.
    void Update() override;
    // To the background while the clock runs: the pause popup.
    void OnApplicationPause(bool isPause) override;
    void RemapRefs(const CloneMap& map) override;

private:
    struct PendingClear {
        std::uint64_t id = 0;
        CellPos tile1;
        CellPos tile2;
    };

    // Layout shared by InitMap and TestLevel: makes, places and colours the cells under
    // `parent` and deals them; returns the grid and the dealt animals.
    TileGrid LayOutTiles(const LineData& row, GameObject* parent, Board& dealt);
    void ShowAnimals(const TileGrid& grid, const Board& dealt) const;

    void DrawPath(const ConnectResult& result);
    void ShakeCamera();

    void RunClearing(std::uint64_t id);
    void ApplyMoves(const MoveList& moves);
    void MoveTileView(AnimalTileOffline& from, AnimalTileOffline& to);

    // Drops the selection together with its highlight.
    void DropSelection();
    // Removes a tile's highlight and hint, if it shows either.
    static void Unhighlight(AnimalTileOffline& tile);
    // The side effect of failed tests: the selection is dropped, the tested tiles lose their
    // highlight (and any hint).
    void ApplyFailedTests(const FailedTests& failed);
    // Where the pair searches should collect their failed tests: null when nothing on the board
    // could be undone by them.
    FailedTests* FailedTestsToCollect(FailedTests& failed) const;
    // Brings every tile's animal in line with the model after a shuffle.
    void SyncAnimals();
    void HintTouchedWithEmptyStock();
    // "Sorry" / "Video unavaible!" online, "Error" / "Please check your internet connections" offline.
    void ShowVideoUnavailable();
    Routine TimeOutContinue();
    Routine FlyShuffle(std::vector<std::pair<CellPos, CellPos>> flights);
    // The mismatch penalty and its camera shake, for each of the two steps that see a failed pair.
    void PenaliseMismatch();

    Board board_;
    BoardGeometry geometry_;
    int autoShuffles_ = 0;
    Attempt attempt_;
    std::vector<PendingClear> pendingClears_;
    std::uint64_t nextClearId_ = 1;
    SpriteCopies effectCopies_;  // the path and the sparkles of matches, kept for the next
};

}  // namespace pawpath
