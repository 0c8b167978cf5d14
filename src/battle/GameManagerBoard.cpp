// The battle board's tiles: laid out like a single-player board, touched by the player, and
// kept in step with the battle's board after every move.
#include <algorithm>
#include <string>

#include "battle/GameManager.h"
#include "board/AnimalTileOffline.h"
#include "board/GameManagerOffline.h"
#include "board/PathLines.h"
#include "core/AudiosName.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Tweens.h"
#include "platform/input/Pointer.h"
#include "platform/services/Log.h"
#include "platform/ui/UIRoot.h"

namespace pawpath {

// A position off the grid gives null instead of an out-of-range read, so callers such as ShowMove
// test the result. Negative indices must be turned away before the casts, since -1 as a size_t
// would become a huge row number.
AnimalTile* GameManager::TileAt(CellPos p) const {
    if (p.Row < 0 || p.Column < 0 || p.Row >= static_cast<int>(tiles_.size())) return nullptr;
    const auto& line = tiles_[static_cast<std::size_t>(p.Row)];
    if (p.Column >= static_cast<int>(line.size())) return nullptr;
    return line[static_cast<std::size_t>(p.Column)].Get();
}

// Needs match_ to hold a battle already, because the grid takes its size and tile colour from
// there. The tiles come out unplaced and without animals: FitBoard then gives position and scale,
// and SyncTiles the pictures. The template is hidden first, so each copy is switched on by itself.
void GameManager::LayOutBoard() {
    if (!_tilePrefab) {
        Log::Error("GameManager: no tile template to lay out the board with");
        return;
    }
    AnimalTile& prefab = *_tilePrefab;
    prefab.GetGameObject().SetActive(false);
    if (_linePrefab) _linePrefab->GetGameObject().SetActive(false);
    const Board& board = match_->GetBoard();
    GameObject* parent = prefab.GetGameObject().Parent();
    tiles_.assign(static_cast<std::size_t>(board.Rows()), {});
    for (int r = 0; r < board.Rows(); ++r) {
        auto& line = tiles_[static_cast<std::size_t>(r)];
        for (int c = 0; c < board.Cols(); ++c) {
            AnimalTile* tile = GameObject::Instantiate(prefab, parent);
            GameObject& object = tile->GetGameObject();
            object.SetActive(true);
            object.SetName("AnimalTile_" + std::to_string(r) + "_" + std::to_string(c));
            tile->UpdateRowCol(r, c);
            tile->SetTileColor(match_->TileColor());
            // Lower and righter tiles overlap their neighbours, so they are drawn later.
            tile->SetZOrder(r + c);
            line.emplace_back(tile);
        }
    }
    FitBoard();
    SyncTiles();
}

// Can run again at any time: every value is worked out afresh from the template, the widgets and
// the board. Without both widgets, a camera or a positive room, the scale stays that of the
// level's row, or 1 when there is no row, and the board keeps a zero offset.
void GameManager::FitBoard() {
    if (!_tilePrefab || !match_) return;
    AnimalTile& prefab = *_tilePrefab;
    const Board& board = match_->GetBoard();
    const LineData* row = SelectLevelRow(Dt, match_->Setup().level);
    float scale = row ? row->TileScale : 1.0f;
    boardOffset_ = {};
    const Vec3 size = prefab.GetTileSize();
    const Camera* camera = Camera::Main();
    if (_boardTop && _boardBottom && camera && board.Rows() > 0 && board.Cols() > 0) {
        // The room between the two widgets, in world units, less a margin all round.
        const UICanvas canvas = UICanvas::Current();
        const auto world = [&](Vec2 at) {
            const sdl::PointF p = canvas.ToScreen(at);
            return camera->ScreenToWorldPoint({p.x, p.y}, canvas.screenWidth, canvas.screenHeight);
        };
        const Vec3 topLeft = world({-canvas.width / 2, _boardTop->CanvasBounds().yMin - kBoardMargin});
        const Vec3 bottomRight = world({canvas.width / 2, _boardBottom->CanvasBounds().yMax + kBoardMargin});
        // Turns the margin from design px into world units through the screen's width: on a canvas
        // 700 wide that spans 10 units, 14 px become 0.2, leaving 9.6 for the board. Only the
        // sides need this, as the top and bottom points already had the margin taken off in design
        // px.
        const float margin = (bottomRight.x - topLeft.x) * kBoardMargin / canvas.width;
        const float roomW = bottomRight.x - topLeft.x - 2 * margin;
        const float roomH = topLeft.y - bottomRight.y;
        // The board's extent at scale 1: overlapping tiles, one whole tile at each end.
        const float boardW = size.x * (BoardGeometry::kPitchShareX * static_cast<float>(board.Cols() - 1) + 1);
        const float boardH = size.y * (BoardGeometry::kPitchShareY * static_cast<float>(board.Rows() - 1) + 1);
        if (roomW > 0 && roomH > 0 && boardW > 0 && boardH > 0) {
            // The tighter direction wins, so the whole board fits. With a room of 6 by 9 and a
            // board of 8 by 10 the ratios are 0.75 and 0.9, and the scale is 0.75; a small board
            // stops growing at kMaxTileScale.
            scale = std::min({roomW / boardW, roomH / boardH, kMaxTileScale});
            const BoardGeometry g = BoardGeometry::ForTile(size.x, size.y, size.z, scale, board.Rows(), board.Cols());
            // The rows need not be centred on zero, so their middle is taken off the offset. With
            // the first row at 4 and the last at -2 the middle is 1; in a room centred on 0 the
            // offset is -1, and the rows stand at 3 and -3.
            const float centreY = (g.CellY(0) + g.CellY(board.Rows() - 1)) / 2;
            boardOffset_ = {(topLeft.x + bottomRight.x) / 2, (topLeft.y + bottomRight.y) / 2 - centreY};
        }
    }
    tileScale_ = scale;
    geometry_ = BoardGeometry::ForTile(size.x, size.y, size.z, scale, board.Rows(), board.Cols());
    const float z = prefab.GetTransform().Position().z;
    const Vec3 templateScale = prefab.GetTransform().LocalScale();
    for (const auto& line : tiles_)
        for (const auto& ref : line) {
            AnimalTile* tile = ref.Get();
            if (!tile) continue;
            Transform& t = tile->GetGameObject().GetTransform();
            t.SetPosition({geometry_.CellX(tile->Column) + boardOffset_.x, geometry_.CellY(tile->Row) + boardOffset_.y, z});
            // Scaled from the template's own scale, not the tile's present one, so that a second
            // fit does not multiply onto the first.
            t.SetLocalScale(templateScale * scale);
        }
}

std::shared_ptr<const Sprite> GameManager::AnimalSprite(int index) {
    if (index < 0 || index >= kAnimalCount || !_loadSprite) return nullptr;
    // Changes nothing after the first call, so loaded pictures stay in their slots. A load that
    // gave null leaves its slot empty and is tried again on the next request.
    animalSprites_.resize(static_cast<std::size_t>(kAnimalCount));
    auto& sprite = animalSprites_[static_cast<std::size_t>(index)];
    if (!sprite) sprite = _loadSprite("Animals/" + std::string(ListAnimalName[static_cast<std::size_t>(index)]));
    return sprite;
}

void GameManager::SyncTiles() {
    const Board& board = ShownBoard();
    for (const auto& line : tiles_)
        for (const auto& ref : line)
            if (AnimalTile* tile = ref.Get()) ShowTile(*tile, board.At(tile->Position()));
}

void GameManager::ShowTile(AnimalTile& tile, const Cell& cell) {
    tile.TypeTile = cell.TypeTile;
    // The highlight goes before ShowFace reads it, so a tile brought in step with the board comes
    // back with its normal face.
    if (tile.IsHightLight) tile.SetHightLight(false);
    const bool shown = cell.TypeTile == TileType::Normal;
    tile.GetGameObject().SetActive(shown);
    if (!shown) return;
    tile.SetAnimalIndex(cell.AnimalIndex);
    if (tile._displayAnimalSprite) tile._displayAnimalSprite->sprite = AnimalSprite(cell.AnimalIndex);
    ShowFace(tile);
}

void GameManager::ShowFace(AnimalTile& tile) const {
    // The animal bounces while its tile is selected and bobs gently otherwise.
    if (tile._displayAnimalSprite) {
        auto* animator = tile._displayAnimalSprite->GetGameObject().GetComponent<Animator>();
        const std::string_view state = tile.IsHightLight ? "Select" : "Idle";
        // Play is called only on a change of state, so refreshing a tile does not start its
        // running animation over.
        if (animator && animator->HasState(state) && animator->CurrentState() != state) animator->Play(state);
    }
    if (!tile._spriteRenderer) return;
    const std::string name = AnimalTileOffline::FaceName(tile._colorFormat, tile.IsHightLight ? 2 : 1);
    // Cleared before the search: when no face has the wanted name, the tile shows none rather than
    // keeping the one of its former state.
    tile._spriteRenderer->sprite = nullptr;
    for (const auto& sprite : _listTileSprite)
        if (sprite && sprite->name == name) tile._spriteRenderer->sprite = sprite;
}

void GameManager::DropSelection() {
    if (AnimalTile* tile = selected_.Get()) {
        tile->SetHightLight(false);
        ShowFace(*tile);
    }
    selected_ = nullptr;
}

// A first touch selects a tile, a touch on the same tile lets it go, and a touch on another makes
// the two a move, stamped with the current turn. Whether the pair matches is not judged here;
// ApplyMove asks the rules.
void GameManager::UpdateInput() {
    // Only the frame in which a touch begins; a press that a widget took is not the board's.
    if (!Pointer::GetDown() || Pointer::OverUI()) return;
    GameObject* hit = Physics2D::OverlapPoint(Pointer::WorldPosition().XY());
    AnimalTile* tile = hit ? hit->GetComponent<AnimalTile>() : nullptr;
    if (!tile || tile->TypeTile == TileType::Blank) return;
    AnimalTile* first = selected_.Get();
    if (first == tile) {
        effects->PlaySound(AudiosName::SE_DESELECT);
        DropSelection();
        return;
    }
    tile->SetHightLight(true);
    ShowFace(*tile);
    effects->Vibrate(EVibrationType::VibrateSuperLight_Peek);
    effects->PlaySound(AudiosName::SE_SELECT);
    if (!first) {
        selected_ = tile;
        return;
    }
    ApplyMove(BattleSide::You, {{first->Position(), tile->Position()}, match_->Turns().Turn()});
}

// Moves of both sides pass through here. The rules change the battle's board first, and the tiles
// follow. A rejected move ends early: the opponent is not told of it, nothing is shown and the
// turn state is not refreshed. A mismatch does count, so it is sent on and shown.
void GameManager::ApplyMove(BattleSide who, const BattleMove& move) {
    const MoveResult result = match_->Apply(who, move);
    if (!result.stuck.diagnostic.empty()) Log::Error(result.stuck.diagnostic);
    if (result.verdict == MoveVerdict::Rejected) {
        Log::Info("Battle move of turn " + std::to_string(move.turn) + " did not count");
        if (who == BattleSide::You) DropSelection();
        return;
    }
    if (who == BattleSide::You && opponent_) opponent_->OnYourMove(move);
    ShowMove(result, move);
    ApplyTurnState(TurnEvent::None);
}

void GameManager::ShowMove(const MoveResult& result, const BattleMove& move) {
    AnimalTile* a = TileAt(move.cells.first);
    AnimalTile* b = TileAt(move.cells.second);
    if (result.verdict == MoveVerdict::Mismatch) {
        for (AnimalTile* tile : {a, b}) {
            if (!tile) continue;
            tile->SetHightLight(false);
            ShowFace(*tile);
        }
        selected_ = nullptr;
        effects->PlaySound(AudiosName::SE_OO);
        effects->Vibrate(EVibrationType::VibrateSuperLight_Peek);
        if (Camera* camera = Camera::Main())
            Tweens::ShakePosition(camera->GetGameObject(), GameManagerOffline::kShakeSeconds,
                                  GameManagerOffline::kShakeStrength, GameManagerOffline::kShakeVibrato,
                                  GameManagerOffline::kShakeRandomness, true);
        return;
    }
    // Both tiles of the pair show selected with the path; then the board takes the battle's.
    for (AnimalTile* tile : {a, b}) {
        if (!tile) continue;
        if (!tile->IsHightLight) tile->SetHightLight(true);
        ShowFace(*tile);
    }
    // Cleared at once, not after the delay, so the next touch starts a new selection instead of
    // pairing with a tile that is about to go.
    selected_ = nullptr;
    if (_linePrefab)
        DrawPathLines(*_linePrefab, result.connect, [this](CellPos p) { return PathPoint(p); }, kClearDelay);
    effects->PlaySound(AudiosName::SE_SELECT);
    // The battle's board has already lost the pair, and may be shuffled too, while the tiles still
    // show the old one; SyncTiles waits until the path has been seen. The shuffle flag is captured
    // by value because the result no longer exists when the callback runs.
    Tweens::Sequence()
        .AppendInterval(kClearDelay)
        .AppendCallback([this, shuffled = result.stuck.shufflePasses > 0] {
            effects->Vibrate(EVibrationType::VibrateLight_Pop);
            effects->PlaySound(AudiosName::SE_CONNECT);
            if (shuffled) effects->PlaySound(AudiosName::SE_SHUFFLE);
            SyncTiles();
        })
        .SetTarget(*this);
}

Vec3 GameManager::PathPoint(CellPos p) const {
    // A border point stands one pitch beyond the outermost cell of its row or column.
    const int row = std::clamp(p.Row, 0, std::max(geometry_.rows - 1, 0));
    // The inner max keeps the upper bound from falling below the lower one on an empty grid, which
    // std::clamp does not allow.
    const int col = std::clamp(p.Column, 0, std::max(geometry_.cols - 1, 0));
    Vec3 at{geometry_.CellX(col) + boardOffset_.x, geometry_.CellY(row) + boardOffset_.y, 0.0f};
    // Rows run downwards while y grows upwards. On 8 rows, row -1 is clamped to 0 and raised one
    // pitch; row 8 is clamped to 7 and lowered one.
    if (p.Row < 0) at.y += geometry_.pitchY;
    if (p.Row >= geometry_.rows) at.y -= geometry_.pitchY;
    if (p.Column < 0) at.x -= geometry_.pitchX;
    if (p.Column >= geometry_.cols) at.x += geometry_.pitchX;
    return at;
}

}  // namespace pawpath
