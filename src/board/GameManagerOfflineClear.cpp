// Clearing a matched pair and sliding the rest. The two cells are empty for every search from
// the moment of the match, but stay on screen until their clearing action kClearDelay later.
// Other matches (and a new selection) can happen in between, and a slide moves content between
// cells, so whatever belongs to a cell's content follows it through the slide: the selection,
// its highlight, a running hint, and the cells of a pair still waiting to be cleared.
#include <algorithm>

#include "board/GameManagerOffline.h"
#include "core/AudiosName.h"
#include "platform/engine/Tweens.h"

namespace pawpath {

void GameManagerOffline::ClearTiles(AnimalTileOffline& tile1, AnimalTileOffline& tile2) {
    board_.SetBlank(tile1.Position());
    board_.SetBlank(tile2.Position());
    tile1.TypeTile = TileType::Blank;
    tile2.TypeTile = TileType::Blank;
    _lastTileSelected = nullptr;
    const std::uint64_t id = nextClearId_++;
    pendingClears_.push_back({id, tile1.Position(), tile2.Position()});
    Tweens::Sequence()
        .AppendInterval(kClearDelay)
        .AppendCallback([this, id] { RunClearing(id); })
        .SetTarget(*this);
}

void GameManagerOffline::RunClearing(std::uint64_t id) {
    const auto it = std::find_if(pendingClears_.begin(), pendingClears_.end(),
                                 [id](const PendingClear& p) { return p.id == id; });
    if (it == pendingClears_.end()) return;
    const PendingClear pair = *it;
    pendingClears_.erase(it);

    effects->Vibrate(EVibrationType::VibrateLight_Pop);
    effects->PlaySound(AudiosName::SE_CONNECT);
    AnimalTileOffline* tile1 = TileAt(pair.tile1);
    AnimalTileOffline* tile2 = TileAt(pair.tile2);
    if (!tile1 || !tile2) return;
    for (AnimalTileOffline* tile : {tile1, tile2}) {
        tile->SetHightLight(false);
        PlayPop(*tile);
        tile->GetGameObject().SetActive(false);
    }
    UpdateGrid(*tile1, *tile2);
    CheckStuckThenShuffle(true);
}

void GameManagerOffline::UpdateGrid(AnimalTileOffline& tile1, AnimalTileOffline& tile2) {
    ApplyMoves(pawpath::UpdateGrid(board_, _currentLevel, tile1.Position(), tile2.Position()));
}

void GameManagerOffline::ApplyMoves(const MoveList& moves) {
    if (moves.empty()) return;
    for (const CellMove& move : moves) {
        AnimalTileOffline* from = TileAt(move.from);
        AnimalTileOffline* to = TileAt(move.to);
        if (from && to) MoveTileView(*from, *to);
    }
    if (AnimalTileOffline* selected = _lastTileSelected.Get()) {
        const std::optional<CellPos> now = FollowContent(moves, selected->Position());
        _lastTileSelected = now ? TileAt(*now) : nullptr;
    }
    for (PendingClear& pending : pendingClears_) {
        pending.tile1 = FollowContent(moves, pending.tile1).value_or(pending.tile1);
        pending.tile2 = FollowContent(moves, pending.tile2).value_or(pending.tile2);
    }
}

void GameManagerOffline::MoveTileView(AnimalTileOffline& from, AnimalTileOffline& to) {
    const bool shown = from.GetGameObject().ActiveSelf();
    const bool highlighted = from.IsHightLight;
    const bool hinted = from.IsHintRunning();
    // Settle the receiving cell first, so the new picture takes the cell's resting scale.
    Unhighlight(to);
    to.TypeTile = board_.At(to.Position()).TypeTile;
    to.GetGameObject().SetActive(shown);
    // An empty cell that is not on screen shows nothing, so its stale animal needs no picture.
    if (shown) {
        to.SetAnimalIndex(from.AnimalIndex);
    } else {
        to.AnimalIndex = from.AnimalIndex;
    }
    if (highlighted) to.SetHightLight(true);
    if (hinted) to.RunAnimationHint();

    Unhighlight(from);
    from.TypeTile = TileType::Blank;
    from.GetGameObject().SetActive(false);
}

}  // namespace pawpath
