// The battle's start, its frame, the turns as the player sees them, the end, and the background.
#include "battle/GameManager.h"
#include "platform/engine/CloneMap.h"

#include <algorithm>
#include <cstdio>

#include "battle/PracticeBot.h"
#include "core/AudiosName.h"
#include "core/CommonDefine.h"
#include "core/SoundManager.h"
#include "platform/engine/Time.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace pawpath {
namespace {

// The seconds shown under each player's name: "12.3s".
std::string Seconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fs", static_cast<double>(seconds));
    return text;
}

std::uint64_t DrawSeed() {
    const std::uint64_t high = Random::Next();
    return (high << 32) | Random::Next();
}

}  // namespace

void GameManager::RemapRefs(const CloneMap& map) {
    map.Remap(EmotionManager);
    map.Remap(_processManager);
    map.Remap(_endingManager);
    map.Remap(_tilePrefab);
    map.Remap(_linePrefab);
    map.Remap(_lblYourTime);
    map.Remap(_lblOpponentTime);
    map.Remap(_lblOpponentName);
}

std::string GameManager::OpponentName() const { return opponent_ ? opponent_->Name() : std::string(); }

void GameManager::Start() {
    const LineData* row = SelectLevelRow(Dt, std::max(1, CommonDefine::CurrentLevel()));
    if (!row) {
        Log::Error("GameManager: the level table is empty, there is no board to battle on");
        return;
    }
    BattleSetup setup;
    setup.seed = DrawSeed();
    setup.rows = row->Row;
    setup.cols = row->Col;
    setup.level = std::max(1, CommonDefine::CurrentLevel());
    setup.first = BattleSide::You;
    setup.timePerTurn = TimePerTurn;
    if (!opponent_) {
        ShouldPraticeWithBot = true;
        opponent_ = std::make_unique<PracticeBot>(setup.seed ^ 0x9E3779B97F4A7C15ull);
    }
    setup = opponent_->AgreeSetup(setup);
    match_.emplace(setup);
    TimePerTurn = match_->Turns().TimePerTurn();
    LayOutBoard();
    Log::Info("Battle against " + OpponentName() + " on " + std::to_string(setup.rows) + " x " +
              std::to_string(setup.cols) + ", seed " + std::to_string(setup.seed));

    if (_lblOpponentName) _lblOpponentName->SetText(OpponentName());
    if (_processManager) _processManager->TimePerTurn = TimePerTurn;
    if (_endingManager) _endingManager->ShowContent(false);
    SoundManager::Instance()->PlayMusic(AudiosName::BGM_01);
    _IsGameReady = true;
    ApplyTurnState(TurnEvent::TurnStarted);
    RefreshHud();
}

void GameManager::Update() {
    if (!_IsGameReady || !match_ || paused_) return;
    const float dt = Time::DeltaTime();
    if (!IsGameEnd) {
        if (_canTouch) {
            UpdateInput();
        } else if (BotTurn && opponent_) {
            if (std::optional<BattleMove> move = opponent_->NextMove(*match_, dt))
                ApplyMove(BattleSide::Opponent, *move);
        }
        if (_ShouldUpdateTimer) {
            const TurnEvent event = match_->Advance(dt);
            if (event != TurnEvent::None) ApplyTurnState(event);
        }
        if (opponent_ && EmotionManager) {
            if (std::optional<int> icon = opponent_->NextChat(dt)) EmotionManager->ShowReceivedMessage(*icon);
        }
    }
    RefreshHud();
}

void GameManager::ApplyTurnState(TurnEvent event) {
    const BattleTurns& turns = match_->Turns();
    _totalYourTime = turns.Total(BattleSide::You);
    _totalOpponentTime = turns.Total(BattleSide::Opponent);
    if (turns.Ended()) {
        EndBattle();
        return;
    }
    const bool playing = turns.Phase() == TurnPhase::Playing;
    const bool yours = turns.Mover() == BattleSide::You;
    _canTouch = playing && yours && !paused_;
    BotTurn = playing && !yours;
    _ShouldUpdateTimer = !paused_;
    if (!playing) DropSelection();
    if (event == TurnEvent::TimedOut) {
        Log::Info("Battle turn " + std::to_string(turns.Turn()) + " ran out");
        effects->PlaySound(AudiosName::SE_OO);
    }
    if (event == TurnEvent::TurnStarted) {
        if (_processManager) {
            _processManager->UpdateTurn(yours, yours ? std::string(kYourTurnText) : OpponentName());
            _processManager->UpdateProcess(turns.TurnTimeLeft(), false);
        }
        if (yours) effects->PlaySound(AudiosName::SE_YOURTURN);
    }
}

void GameManager::RefreshHud() {
    if (!match_) return;
    const BattleTurns& turns = match_->Turns();
    _currentTime = turns.TurnTimeUsed();
    // While a turn runs, the running turn counts in its player's figure.
    const bool running = turns.Phase() == TurnPhase::Playing;
    const float yourRunning = running && turns.Mover() == BattleSide::You ? _currentTime : 0.0f;
    const float theirRunning = running && turns.Mover() == BattleSide::Opponent ? _currentTime : 0.0f;
    if (_lblYourTime) _lblYourTime->SetText(Seconds(_totalYourTime + yourRunning));
    if (_lblOpponentTime) _lblOpponentTime->SetText(Seconds(_totalOpponentTime + theirRunning));
    if (_processManager && running) _processManager->UpdateProcess(turns.TurnTimeLeft(), true);
}

void GameManager::EndBattle() {
    if (IsGameEnd) return;
    IsGameEnd = true;
    _canTouch = false;
    BotTurn = false;
    _ShouldUpdateTimer = false;
    DropSelection();
    const bool won = YouWon().value_or(false);
    Log::Info(std::string("Battle ") + (won ? "won" : "lost") + ", your time " + Seconds(_totalYourTime) +
              ", opponent time " + Seconds(_totalOpponentTime));
    // The last pair clears and the board empties before the result covers it.
    Invoke(kResultDelay, [this, won] {
        if (resultShown_) return;
        resultShown_ = true;
        SoundManager::Instance()->PauseMusic();
        effects->PlaySound(won ? AudiosName::SE_CLEAR : AudiosName::SE_LOSE);
        if (_endingManager) _endingManager->UpdateResult(won, _totalYourTime, _totalOpponentTime);
    });
}

std::optional<bool> GameManager::YouWon() const {
    if (!match_) return std::nullopt;
    const std::optional<BattleSide> winner = match_->Turns().Winner();
    if (!winner) return std::nullopt;
    return *winner == BattleSide::You;
}

void GameManager::SendChatEvent(int value) {
    if (opponent_ && !IsGameEnd) opponent_->OnYourChat(value);
}

void GameManager::OnApplicationPause(bool isPause) {
    if (!_IsGameReady || IsGameEnd) return;
    if (isPause) {
        if (paused_) return;
        paused_ = true;
        _lastEnterBgDateTime = Clock::Now();
        _canTouch = false;
        _ShouldUpdateTimer = false;
        DropSelection();
        return;
    }
    if (!paused_) return;
    paused_ = false;
    if (_lastEnterBgDateTime) {
        char away[32];
        std::snprintf(away, sizeof away, "%.1f", Clock::Now() - *_lastEnterBgDateTime);
        Log::Info(std::string("Battle resumed after ") + away + " s away; the turn goes on where it stood");
    }
    ApplyTurnState(TurnEvent::None);
}

}  // namespace pawpath
