// The level-play frame step and the board's part of it: the selection. The countdown and the
// score counter join the frame step, after the selection, with the rest of the level flow.
#include <algorithm>

#include "board/GameManagerOffline.h"
#include "core/AudiosName.h"
#include "platform/engine/Physics2D.h"
#include "platform/input/Pointer.h"

namespace pawpath {

void GameManagerOffline::Update() {
    if (_canTouch) UpdateInput();
}

void GameManagerOffline::UpdateInput() {
    // Only the frame in which a touch begins; a press that a widget took is not the board's.
    if (!Pointer::GetDown() || Pointer::OverUI()) return;
    GameObject* hit = Physics2D::OverlapPoint(Pointer::WorldPosition().XY());
    AnimalTileOffline* tile = hit ? hit->GetComponent<AnimalTileOffline>() : nullptr;
    if (!tile || tile->TypeTile == TileType::Blank) return;

    tile->SetHightLight(!tile->IsHightLight);
    if (tile->IsHightLight) {
        // The first selection of a level starts the clock.
        if (!ShouldUpdateTimer) ShouldUpdateTimer = true;
        effects->Vibrate(EVibrationType::VibrateSuperLight_Peek);
        effects->PlaySound(AudiosName::SE_SELECT);
        if (!_lastTileSelected) {
            _lastTileSelected = tile;
        } else if (!checkConnect(*_lastTileSelected, *tile, true)) {
            _timeCount -= kMismatchPenalty;
            ShakeCamera();
        }
    } else if (_lastTileSelected) {
        effects->PlaySound(AudiosName::SE_DESELECT);
        _lastTileSelected = nullptr;
    }
}

void GameManagerOffline::AddScore(int value) {
    _desiredScore += value;
    _stepTime = 0;
    _stepScore = std::max(1, (_desiredScore - _currentScore) / 19);
}

void GameManagerOffline::GameClear() {
    // The board's part of a clear: no more touches, the clock stops. Saving the progress and
    // the ending screen come with the level flow.
    _canTouch = false;
    ShouldUpdateTimer = false;
}

void GameManagerOffline::HintTouchedWithEmptyStock() {}

}  // namespace pawpath
