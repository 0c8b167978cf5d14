// The level start and the frame step: the selection, then the countdown, then the score counter.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "ads/AdsvertMachine.h"
#include "board/GameManagerOffline.h"
#include "core/AudiosName.h"
#include "core/CommonDefine.h"
#include "core/Saturating.h"
#include "core/SoundManager.h"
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
    _currentLevel = std::max(1, CommonDefine::CurrentLevel());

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

    _desiredScore = _currentScore = CommonDefine::CurrentScore();
    UpdateScoreLabel();
    _timeGetGameOver = 0;
    // A table whose last Level is below its row count would make the reduction negative: no bonus.
    _timeCount = _levelTimeCountDown =
        static_cast<float>(_CData.TimeCountdown) - std::clamp(reduction, 0.0f, kMaxReduction);
    if (_processManager) _processManager->value = _levelTimeCountDown > 0 ? 1.0f : 0.0f;
    if (_lblCurrentLevel) _lblCurrentLevel->SetText(TwoDigits(_currentLevel));

    InitMap();
    ShouldUpdateTimer = false;  // the first selection starts the clock
    Log::Info(_CData.ToString1());
    SoundManager::Instance()->PlayMusic(AudiosName::BGM_01);

    // The first boards of every run wait for a tap, retries included.
    AdsvertMachine& ads = *AdsvertMachine::Instance();
    ++ads.TimePlay;
    const bool waitForTap = ads.TimePlay <= kOverlayStarts;
    if (_tapToStart) _tapToStart->SetActive(waitForTap);
    _canTouch = !waitForTap;
}

void GameManagerOffline::Update() {
    if (_canTouch) UpdateInput();
    if (ShouldUpdateTimer) UpdateTimer();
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

void GameManagerOffline::UpdateTimer() {
    const float dt = Time::DeltaTime();
    _timeCount -= dt;
    if (_processManager) _processManager->value = _timeCount / _levelTimeCountDown;
    if (_timeCount <= 0) GameOver();
    _TimeCount += dt;
}

void GameManagerOffline::AddScore(int value) {
    _desiredScore = SaturatingAdd(_desiredScore, value);
    _stepTime = 0;
    // In 64 bits: a stored score far below the new one must not overflow the difference.
    const std::int64_t gap = std::int64_t{_desiredScore} - std::int64_t{_currentScore};
    _stepScore = static_cast<int>(std::clamp<std::int64_t>(gap / 19, 1, std::numeric_limits<int>::max()));
}

// One counting step per frame at most, so any gain counts up in about twenty frames.
void GameManagerOffline::UpdateScore() {
    if (_currentScore < _desiredScore) {
        _stepTime += Time::DeltaTime();
        if (_stepTime >= kScoreStepSeconds) {
            _stepTime = 0;
            _currentScore = static_cast<int>(
                std::min(std::int64_t{_currentScore} + std::int64_t{_stepScore}, std::int64_t{_desiredScore}));
            UpdateScoreLabel();
        }
        return;
    }
    _currentScore = _desiredScore;
    UpdateScoreLabel();
}

void GameManagerOffline::UpdateScoreLabel() {
    if (_lblScore) _lblScore->SetText(std::to_string(_currentScore));
}

}  // namespace pawpath
