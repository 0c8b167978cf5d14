#pragma once
// The single-player board controller, one per board scene. It keeps the board's value model
// (board/rules) and the grid of tile objects in step: the rules decide every match, slide,
// shuffle and hint; the controller mirrors the outcome into the tiles and plays the effects
// (path lines, score, time penalty, camera shake, sound, vibration).
//
// Sources, by concern:
//   GameManagerOfflineLayout.cpp   InitMap, TestLevel, ClearGrid, GetTileSprite, the grid
//   GameManagerOfflineConnect.cpp  checkConnect with its effects, CreateLine, PossiblePair
//   GameManagerOfflineClear.cpp    ClearTiles, the clearing action, UpdateGrid
//   GameManagerOfflineStuck.cpp    CheckStuckThenShuffle, isGameGetStuck, ShowHint, HintTouched
//   GameManagerOfflinePlay.cpp     the frame step: UpdateInput, AddScore, GameClear
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "board/AnimalTileOffline.h"
#include "board/BoardEffects.h"
#include "board/rules/Board.h"
#include "board/rules/BoardGeometry.h"
#include "board/rules/Gravity.h"
#include "board/rules/LevelTable.h"
#include "board/rules/PairSearch.h"
#include "board/rules/PathSearch.h"
#include "core/Singleton.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteRenderer.h"

namespace pawpath {

class GameManagerOffline : public SceneSingleton<GameManagerOffline> {
public:
    using FallDirection = pawpath::FallDirection;
    using TileGrid = std::vector<std::vector<Ref<AnimalTileOffline>>>;

    static constexpr float kClearDelay = 0.15f;  // match to removal, and the life of a path line
    static constexpr float kMismatchPenalty = 1.0f;  // seconds off the clock
    static constexpr float kShakeSeconds = 0.1f;
    static constexpr float kShakeStrength = 0.03f;
    static constexpr int kShakeVibrato = 30;
    static constexpr float kShakeRandomness = 90.0f;

    GameManagerOffline() = default;
    GameManagerOffline(const GameManagerOffline&) = default;

    // --- Level play: the fields the board reads and writes ---
    bool _canTouch = false;      // board touches are handled
    LineData _CData;             // the table row being played
    bool ShouldUpdateTimer = false;
    float _timeCount = 0;        // seconds left
    float _levelTimeCountDown = 0;
    int _currentLevel = 0;       // chooses the slide after each match
    int _currentScore = 0;       // displayed, counts up towards _desiredScore
    int _stepScore = 0;
    float _stepTime = 0;
    int _desiredScore = 0;

    // --- Board: set by the scene, or by the layout ---
    GridData Dt;
    int _mapRow = 0;
    int _mapCol = 0;
    TileGrid _listAnimalTileOfflines;  // [_mapRow][_mapCol]
    Vec3 _tileSize;                    // cell pitch in world units; z the scaled tile depth
    Ref<AnimalTileOffline> _tilePrefaps;
    Ref<SpriteRenderer> _linePrefaps;
    std::vector<std::shared_ptr<const Sprite>> _ListTileSprite;
    Ref<AnimalTileOffline> _lastTileSelected;
    int _TestLevel = 0;
    Ref<GameObject> _ParrentGrid;
    static constexpr const auto& ListAnimalName = pawpath::ListAnimalName;

    // Sound, vibration and analytics; tests put a recorder here.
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
    void HintTouched();

    // --- Level play ---
    // The selection: a touch highlights a tile, a second one tries the pair.
    void UpdateInput();
    void AddScore(int value);
    void GameClear();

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

protected:
    void Update() override;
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
    // The rewarded-video offer when the hint stock is empty joins with the level flow; until
    // then a touch on an empty stock shows nothing.
    void HintTouchedWithEmptyStock();

    Board board_;
    BoardGeometry geometry_;
    std::vector<PendingClear> pendingClears_;
    std::uint64_t nextClearId_ = 1;
};

}  // namespace pawpath
