// Laying out a level's board: the cells, their colour and drawing order, the deal, and the
// designers' level preview.
#include <string>
#include <tuple>

#include "board/GameManagerOffline.h"
#include "board/rules/Deal.h"
#include "platform/engine/Tweens.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace pawpath {

namespace {

// One overload for each shape of reference field, so RemapRefs can call a single name for every
// entry of its tuple. A field of a new shape needs its own overload here or the fold there won't
// compile.
template <class T>
void RemapField(const CloneMap& map, Ref<T>& ref) {
    map.Remap(ref);
}
template <class Key, class T>
void RemapField(const CloneMap& map, RefTable<Key, T>& table) {
    table.Remap(map);
}
void RemapField(const CloneMap& map, GameManagerOffline::TileGrid& grid) {
    for (auto& row : grid)
        for (auto& tile : row) map.Remap(tile);
}

}  // namespace

// Unpacks kSceneRefs, a tuple of member pointers, and remaps the fields in tuple order. Only the
// fields listed there are touched, so a reference left out of the tuple keeps its old target after
// a clone.
void GameManagerOffline::RemapRefs(const CloneMap& map) {
    std::apply([&](auto... field) { (RemapField(map, this->*field), ...); }, kSceneRefs);
}

// Matches by substring and takes the first hit in list order: asking for "cat_1" also accepts
// "cat_10" if that comes earlier. An empty name matches the first non-null sprite.
std::shared_ptr<const Sprite> GameManagerOffline::GetTileSprite(std::string_view name) const {
    for (const auto& sprite : _ListTileSprite)
        if (sprite && sprite->name.find(name) != std::string::npos) return sprite;
    return nullptr;
}

// The bounds come from board_ but the lookup goes into the tile grid, so the two must have the
// same size. InitMap replaces them together. Callers must handle null even for a cell inside the
// board.
AnimalTileOffline* GameManagerOffline::TileAt(CellPos p) const {
    if (!board_.Contains(p)) return nullptr;
    return _listAnimalTileOfflines[static_cast<std::size_t>(p.Row)][static_cast<std::size_t>(p.Column)].Get();
}

// Follows the order of board_'s own list. A cell without a tile object is skipped, so the result
// can be shorter than that list.
std::vector<AnimalTileOffline*> GameManagerOffline::RemainingTiles() const {
    std::vector<AnimalTileOffline*> tiles;
    for (const CellPos& p : board_.RemainingTiles())
        if (AnimalTileOffline* tile = TileAt(p)) tiles.push_back(tile);
    return tiles;
}

// Builds the cells under `parent`, then deals into `dealt`. The grid and the deal go back to the
// caller, but geometry_ is a member and is overwritten, which is why TestLevel saves it around the
// call.
GameManagerOffline::TileGrid GameManagerOffline::LayOutTiles(const LineData& row, GameObject* parent,
                                                             Board& dealt) {
    AnimalTileOffline& prefab = *_tilePrefaps;
    const Vec3 tile = prefab.GetTileSize();
    const float s = row.TileScale;
    geometry_ = BoardGeometry::ForTile(tile.x, tile.y, tile.z, s, row.Row, row.Col);
    _tileSize = {geometry_.pitchX, geometry_.pitchY, geometry_.depth};

    // Drawn once before the loops, so all cells of a layout share one colour. It takes from the
    // same random source as the deal below; swapping the two would change the board that a given
    // random state produces.
    const int color = DrawLevelColor(Random::Shared());
    const float z = prefab.GetTransform().Position().z;
    TileGrid grid(static_cast<std::size_t>(row.Row));
    for (int r = 0; r < row.Row; ++r) {
        auto& line = grid[static_cast<std::size_t>(r)];
        line.reserve(static_cast<std::size_t>(row.Col));
        for (int c = 0; c < row.Col; ++c) {
            AnimalTileOffline* cell = GameObject::Instantiate(prefab, parent);
            GameObject& object = cell->GetGameObject();
            object.SetActive(true);
            Transform& t = object.GetTransform();
            t.SetPosition({geometry_.CellX(c), geometry_.CellY(r), z});
            // TileScale multiplies the template's own scale instead of replacing it: a template at
            // 0.5 with a TileScale of 0.8 gives 0.4.
            t.SetLocalScale(t.LocalScale() * s);
            object.SetName("AnimalTileOffline_" + std::to_string(r) + "_" + std::to_string(c));
            cell->Row = r;
            cell->Column = c;
            cell->SetTileColor(color);
            // Lower and righter tiles overlap their neighbours, so they are drawn later.
            cell->SetZOrder(r + c);
            line.emplace_back(cell);
        }
    }
    dealt = DealBoard(row.Row, row.Col, Random::Shared());
    ShowAnimals(grid, dealt);
    return grid;
}

// Takes the grid as an argument because LayOutTiles calls it before InitMap has stored the new
// grid, when TileAt would still find the old cells. The grid must be at least as large as `dealt`.
void GameManagerOffline::ShowAnimals(const TileGrid& grid, const Board& dealt) const {
    for (int r = 0; r < dealt.Rows(); ++r)
        for (int c = 0; c < dealt.Cols(); ++c)
            if (auto* tile = grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].Get())
                tile->SetAnimalIndex(dealt.At(r, c).AnimalIndex);
}

// Needs _CData to be chosen first, as Start does. Without a tile template it returns before
// changing anything, so an earlier layout stays as it was.
void GameManagerOffline::InitMap() {
    if (!_tilePrefaps) {
        Log::Error("GameManagerOffline: no tile template to lay out the board with");
        return;
    }
    _tilePrefaps->GetGameObject().SetActive(false);
    if (_linePrefaps) _linePrefaps->GetGameObject().SetActive(false);
    if (_lineJointTemplate) _lineJointTemplate->GetGameObject().SetActive(false);
    if (_sparkleTemplate) _sparkleTemplate->GetGameObject().SetActive(false);
    _mapRow = _CData.Row;
    _mapCol = _CData.Col;
    // Both belong to the layout being replaced, so they are reset before its tiles are destroyed.
    pendingClears_.clear();
    _lastTileSelected = nullptr;
    // A board laid out again (a test, a tool) replaces the cells of the last layout.
    for (auto& row : _listAnimalTileOfflines) {
        for (auto& tile : row) {
            if (!tile) continue;
            tile->GetGameObject().SetActive(false);
            GameObject::Destroy(&tile->GetGameObject());
        }
    }
    // board_ is filled during the call and the grid is assigned after it returns. The stuck check
    // must come after both, since it reads board_ and updates tiles through TileAt.
    _listAnimalTileOfflines = LayOutTiles(_CData, _tilePrefaps->GetGameObject().Parent(), board_);
    CheckStuckThenShuffle(true);
}

void GameManagerOffline::TestLevel() {
    ClearGrid();
    if (!_tilePrefaps) {
        Log::Error("GameManagerOffline: no tile template to preview the level with");
        return;
    }
    GameObject& grid = GameObject::Create("Grid", &GetGameObject());
    // Stored before the table lookup, so that even the empty grid left by an empty table is
    // removed by the next ClearGrid.
    _ParrentGrid = &grid;
    const LineData* row = SelectLevelRow(Dt, _TestLevel);
    if (!row) {
        Log::Error("GameManagerOffline: the level table is empty, nothing to preview");
        return;
    }
    Log::Info("Selected data " + std::to_string(row->Level) + " Row " + std::to_string(row->Row) + " Column " +
              std::to_string(row->Col));
    // The preview's own grid and deal are thrown away: only the objects stay, under "Grid".
    // The playable board's geometry is kept as it was.
    const BoardGeometry playable = geometry_;
    Board dealt;
    LayOutTiles(*row, &grid, dealt);
    geometry_ = playable;
}

// Sizes are compared side by side, not by cell count: a 2 x 8 content is refused on a 4 x 4
// layout. A refusal changes nothing.
bool GameManagerOffline::SetBoardContent(const Board& content) {
    if (content.Rows() != _mapRow || content.Cols() != _mapCol) {
        Log::Error("GameManagerOffline: a " + std::to_string(content.Rows()) + " x " + std::to_string(content.Cols()) +
                   " board does not fit the " + std::to_string(_mapRow) + " x " + std::to_string(_mapCol) + " layout");
        return false;
    }
    // Selection, pending clears and running tweens all refer to the old content, so they go before
    // board_ is overwritten; otherwise late work could act on the new cells.
    DropSelection();
    pendingClears_.clear();
    Tweens::Kill(*this);
    board_ = content;
    for (int r = 0; r < _mapRow; ++r) {
        for (int c = 0; c < _mapCol; ++c) {
            AnimalTileOffline* tile = TileAt({r, c});
            if (!tile) continue;
            const Cell& cell = board_.At(r, c);
            Unhighlight(*tile);
            // Must be read before SetActive below, or a cell coming back into view could not be
            // told from one that was already visible.
            const bool wasShown = tile->GetGameObject().ActiveSelf();
            const bool shown = cell.TypeTile == TileType::Normal;
            tile->TypeTile = cell.TypeTile;
            tile->GetGameObject().SetActive(shown);
            // A slide moves only the animal index into a hidden cell, so the picture of a cell
            // that comes back into view may be an older one.
            if (tile->AnimalIndex != cell.AnimalIndex || (shown && !wasShown)) tile->SetAnimalIndex(cell.AnimalIndex);
        }
    }
    return true;
}

// Does nothing when no preview exists. TestLevel calls it first, so repeated previews do not pile
// up.
void GameManagerOffline::ClearGrid() {
    if (_ParrentGrid) GameObject::DestroyImmediate(_ParrentGrid.Get());
    _ParrentGrid = nullptr;
}

}  // namespace pawpath
