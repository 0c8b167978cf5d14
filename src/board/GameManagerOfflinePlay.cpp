// The level start and the frame step: the selection, then the countdown, then the score counter.
// The attempt's rules (clock, penalties, score counter) are Attempt's; this drives and shows them.
#include <algorithm>
#include <cstdio>
#include <string>

#include "board/GameManagerOffline.h"
#include "core/AudiosName.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Time.h"
#include "platform/input/Pointer.h"
#include "platform/services/Log.h"

namespace pawpath {
namespace {

// "{0:00}": at least two digits.
std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

void GameManagerOffline::Start() {
    if (Dt.Data.empty()) {
        Log::Error("GameManagerOffline: the level table is empty, there is no level to play");
        return;
    }
    _currentLevel = std::max(1, effects->SavedLevel());

    // Past the end of the table the last row plays again, a little shorter each level.
    _CData = Dt.Data.back();
    float reduction = static_cast<float>(_currentLevel - static_cast<int>(Dt.Data.size())) * kReductionPerLevel;
    for (const LineData& row : Dt.Data) {
        if (row.Level >= _currentLevel) {
            _CData = row;
            reduction = 0;
            break;
        }
    }

    // A table whose last Level is below its row count would make the reduction negative: no bonus.
    const float levelSeconds = static_cast<float>(_CData.TimeCountdown) - std::clamp(reduction, 0.0f, kMaxReduction);
    // Touches wait for the tap until the overlay's decision below; the clock for the first selection.
    attempt_ = Attempt(levelSeconds, effects->SavedScore(), /*waitForTap=*/true);
    UpdateScoreLabel();
    if (_processManager) _processManager->value = levelSeconds > 0 ? 1.0f : 0.0f;
    if (_lblCurrentLevel) _lblCurrentLevel->SetText(TwoDigits(_currentLevel));

    InitMap();
    Log::Info(_CData.ToString1());
    effects->PlayMusic(AudiosName::BGM_01);

    // The first boards of every run wait for a tap, retries included.
    const bool waitForTap = effects->CountBoardStart() <= kOverlayStarts;
    popups.SetActive(Popup::TapToStart, waitForTap);
    attempt_.Restore({.touches = !waitForTap, .clock = false});
}

void GameManagerOffline::Update() {
    if (attempt_.TakesTouches()) UpdateInput();
    if (attempt_.ClockRuns()) UpdateTimer();
    UpdateScore();
}

void GameManagerOffline::UpdateInput() {
    // Only the frame in which a touch begins; a press that a widget took is not the board's.
    if (!Pointer::GetDown() || Pointer::OverUI()) return;
    GameObject* hit = Physics2D::OverlapPoint(Pointer::WorldPosition().XY());
    AnimalTileOffline* tile = hit ? hit->GetComponent<AnimalTileOffline>() : nullptr;
    if (!tile || tile->TypeTile == TileType::Blank) return;

    tile->SetHightLight(!tile->IsHightLight);
    if (tile->IsHightLight) {
        attempt_.Selected();  // the first selection of a level starts the clock
        effects->Vibrate(EVibrationType::VibrateSuperLight_Peek);
        effects->PlaySound(AudiosName::SE_SELECT);
        if (!_lastTileSelected) {
            _lastTileSelected = tile;
        } else if (!checkConnect(*_lastTileSelected, *tile, true)) {
            PenaliseMismatch();  // every failed pair; the connection test adds its own for different animals
        }
    } else if (_lastTileSelected) {
        effects->PlaySound(AudiosName::SE_DESELECT);
        _lastTileSelected = nullptr;
    }
}

void GameManagerOffline::UpdateTimer() {
    const float dt = Time::DeltaTime();
    const bool timeUp = attempt_.CountDown(dt);
    if (_processManager) _processManager->value = attempt_.TimeBar();
    if (timeUp) GameOver();
    attempt_.CountPlayed(dt);  // the frame of a time-out counts too, after its log line
}

void GameManagerOffline::PenaliseMismatch() {
    attempt_.Penalise();
    ShakeCamera();
}

void GameManagerOffline::AddScore(int value) { attempt_.AddScore(value); }

// One counting step per frame at most, so any gain counts up in about twenty frames.
void GameManagerOffline::UpdateScore() {
    if (attempt_.CountScore(Time::DeltaTime())) UpdateScoreLabel();
}

void GameManagerOffline::UpdateScoreLabel() {
    if (_lblScore) _lblScore->SetText(std::to_string(attempt_.ShownScore()));
}

}  // namespace pawpath
