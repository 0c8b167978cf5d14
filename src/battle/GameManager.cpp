// The battle's start, its frame, the turns as the player sees them, the end, and the background.
#include "battle/GameManager.h"
#include "platform/engine/CloneMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/PracticeBot.h"
#include "core/AudiosName.h"
#include "core/CommonDefine.h"
#include "core/SoundManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tweens.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/ShownText.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/MessageBox.h"

namespace pawpath {
namespace {

// The seconds shown under each player's name: "12.3s".
std::string Seconds(float seconds) {
    // 12.34 gives "12.3s". snprintf cuts a text that is too long for the buffer and still ends it
    // with a zero.
    char text[32];
    std::snprintf(text, sizeof text, "%.1fs", static_cast<double>(seconds));
    return text;
}

constexpr std::string_view kTitleScene = "Title";

// Puts the first draw in the upper 32 bits and the second in the lower. The first has its own
// statement because the operands of | have no fixed order of evaluation. In a friend battle the
// lower half alone counts, as FriendOpponent::AgreeSetup cuts the seed to 32 bits.
std::uint64_t DrawSeed() {
    const std::uint64_t high = Random::Next();
    return (high << 32) | Random::Next();
}

}  // namespace

// A Ref added to this class needs its line here as well, or a clone would keep using the
// original's object.
void GameManager::RemapRefs(const CloneMap& map) {
    map.Remap(EmotionManager);
    map.Remap(_processManager);
    map.Remap(_endingManager);
    map.Remap(_tilePrefab);
    map.Remap(_linePrefab);
    map.Remap(_lblYourTime);
    map.Remap(_lblOpponentTime);
    map.Remap(_lblOpponentName);
    map.Remap(_lblYourName);
    map.Remap(_lblCountdown);
    map.Remap(_rulesCard);
    map.Remap(_replayPanel);
    map.Remap(_boardTop);
    map.Remap(_boardBottom);
    map.Remap(_waitingPanel);
    map.Remap(_lblWaiting);
}

// Empty until there is an opponent; BeginBattle makes one if none was set.
std::string GameManager::OpponentName() const { return opponent_ ? opponent_->Name() : std::string(); }

// Empty means that no name was typed. A player who types exactly kUntypedName counts as unnamed
// too.
std::string GameManager::TypedName() {
    // The store's default stands for a name never typed.
    std::string typed = CommonDefine::GetPlayerName();
    return typed == kUntypedName ? std::string() : typed;
}

// For this side's labels and log. The opponent is given TypedName instead, so an unnamed player
// reaches a friend as an empty name and not as kYouText.
std::string GameManager::YourName() {
    const std::string typed = TypedName();
    return typed.empty() ? std::string(kYouText) : typed;
}

void GameManager::Start() {
    // Needed this early: a guest's FriendOpponent answers the friend's Start with this name while
    // still waiting, before BeginBattle runs.
    if (opponent_) opponent_->SetYourName(TypedName());
    // With an opponent that is not ready, the battle is not built here: Update polls SetupReady
    // and calls BeginBattle later. With no opponent set, BeginBattle follows at once and makes a
    // practice bot.
    if (opponent_ && !opponent_->SetupReady()) {
        waitingForOpponent_ = true;
        if (_waitingPanel) _waitingPanel->SetActive(true);
        if (_lblOpponentName) _lblOpponentName->SetText(opponent_->Name());
        if (_lblWaiting) _lblWaiting->SetText(opponent_->WaitingText());
        if (_endingManager) _endingManager->ShowContent(false);
        return;
    }
    if (_waitingPanel) _waitingPanel->SetActive(false);
    BeginBattle();
}

// The order matters: propose a setup, make sure there is an opponent, let it agree the setup,
// build the match from the result, then hand the match to the opponent. From AgreeSetup on,
// `setup` is the agreed battle, in which a friend's game may have changed the seed, board, first
// mover and turn time.
void GameManager::BeginBattle() {
    BattleSetup setup;
    setup.seed = DrawSeed();
    if (playOnLevelBoard) {
        const LineData* row = SelectLevelRow(Dt, std::max(1, CommonDefine::CurrentLevel()));
        // Leaving here keeps match_ empty, so Update stops at its guard and no battle runs.
        if (!row) {
            Log::Error("GameManager: the level table is empty, there is no board to battle on");
            return;
        }
        setup.rows = row->Row;
        setup.cols = row->Col;
        setup.level = std::max(1, CommonDefine::CurrentLevel());
    } else {
        setup.OnBattleBoard(BattleBoardForSeed(setup.seed));
    }
    setup.first = BattleSide::You;
    setup.timePerTurn = TimePerTurn;
    setup.opponentTimesItsTurns = opponent_ && opponent_->RealTime();
    if (!opponent_) {
        ShouldPraticeWithBot = true;
        // The xor gives the bot a seed that follows from the board's but differs from it, as the
        // constant is not zero.
        opponent_ = PracticeBot::Of(static_cast<BotStrength>(CommonDefine::GetBotStrength()),
                                    setup.seed ^ 0x9E3779B97F4A7C15ull);
    }
    // Said again because a bot made just above has not heard it, and before AgreeSetup, which
    // sends the name inside the master's Start.
    opponent_->SetYourName(TypedName());
    IsMasterClient = opponent_->MasterClient();
    setup = opponent_->AgreeSetup(setup);
    // The opponent may keep a pointer to this match, as FriendOpponent::OnBattleStart does, so
    // match_ must not be emplaced again or reset while that opponent is in use.
    match_.emplace(setup);
    if (!match_->DealDiagnostic().empty()) Log::Error(match_->DealDiagnostic());
    opponent_->OnBattleStart(*match_);
    // The agreed time may differ from the proposed one, since a friend battle holds it between 1 s
    // and 600 s. The turn bar set up below takes the agreed value.
    TimePerTurn = match_->Turns().TimePerTurn();
    LayOutBoard();
    Log::Info("Battle against " + ShownText(OpponentName()) + " on " + std::to_string(setup.rows) + " x " +
              std::to_string(setup.cols) + ", seed " + std::to_string(setup.seed));

    if (_lblOpponentName) _lblOpponentName->SetText(OpponentName());
    if (_lblYourName) _lblYourName->SetText(YourName());
    Log::Info("Battle plates: " + YourName() + " against " + OpponentName());
    if (_processManager) _processManager->TimePerTurn = TimePerTurn;
    if (_endingManager) {
        _endingManager->ShowContent(false);
        // The callback is stored in another object, so it carries a Ref that it tests before the
        // call instead of a bare `this`.
        Ref<GameManager> self(this);
        _endingManager->onPlayLastRecording = [self] {
            if (self) self->PlayLastRecording();
        };
    }
    SoundManager::Instance()->PlayMusic(AudiosName::BGM_01);
    _IsGameReady = true;
    // Both see the board first; on the first battle the rules come with it. No clock runs until
    // the countdown is over.
    _canTouch = false;
    BotTurn = false;
    _ShouldUpdateTimer = false;
    if (_processManager) {
        _processManager->UpdateTurn(true, "Get ready");
        _processManager->UpdateProcess(TimePerTurn, false);
        _processManager->HideSeconds();
    }
    if (_rulesCard && !CommonDefine::GetBattleRulesSeen()) {
        _rulesCard->SetActive(true);
        // A friend's clock does not wait for this side's reading: the card goes with the countdown.
        holdForRules_ = !opponent_->RealTime();
    }
    if (_lblCountdown) _lblCountdown->GetGameObject().SetActive(false);
    RefreshHud();
}

// Returns true once turns may run. Three things hold it back, in this order: the rules card, an
// opponent that is not ready to count, and the countdown itself. After the first true, turnsBegun_
// answers straight away.
bool GameManager::CountDown(float dt) {
    if (turnsBegun_) return true;
    if (holdForRules_) return false;
    if (opponent_ && !opponent_->ReadyToCount()) {
        if (_processManager) _processManager->UpdateTurn(false, kWaitingForAnswerText);
        return false;
    }
    // A negative, infinite or NaN frame time takes nothing off the countdown.
    countdownLeft_ -= std::isfinite(dt) ? std::max(dt, 0.0f) : 0.0f;
    if (countdownLeft_ > 0) {
        if (_lblCountdown) {
            _lblCountdown->GetGameObject().SetActive(true);
            // Rounded up, so the label does not show 0 while time is left: 2.1 s reads 3, and 0.05
            // s reads 1.
            _lblCountdown->SetText(std::to_string(static_cast<int>(std::ceil(countdownLeft_))));
        }
        return false;
    }
    // Set before ApplyTurnState, which keeps touch, the opponent's turn and the timer off while
    // this is false.
    turnsBegun_ = true;
    if (_lblCountdown) _lblCountdown->GetGameObject().SetActive(false);
    CloseRulesCard();
    Log::Info("Battle begins: " + YourName() + " against " + OpponentName());
    ApplyTurnState(TurnEvent::TurnStarted);
    return true;
}

// The seen flag is stored if the card was open, so a battle without it leaves the store alone.
// CountDown comes through here too: in a friend battle the card counts as seen even when the
// countdown closes it.
void GameManager::CloseRulesCard() {
    holdForRules_ = false;
    if (!_rulesCard || !_rulesCard->ActiveSelf()) return;
    _rulesCard->SetActive(false);
    CommonDefine::SetBattleRulesSeen(true);
}

// Replays on a second match, so the finished one keeps its result and its recording. It needs the
// result to have been shown, and refuses a stopped battle or a replay already running.
void GameManager::PlayLastRecording() {
    if (!IsGameEnd || !resultShown_ || !match_ || replay_ || stopped_) return;
    // The same setup deals the same board, so the recorded moves fit it again.
    replay_.emplace(match_->Setup());
    replayNext_ = 0;
    replayWait_ = kReplayStepSeconds;
    DropSelection();
    if (_endingManager) _endingManager->ShowContent(false);
    if (_replayPanel) _replayPanel->SetActive(true);
    if (_processManager) {
        _processManager->HideSeconds();
        _processManager->UpdateTurn(true, "Replay");
    }
    SyncTiles();
    Log::Info("Battle replay: " + std::to_string(match_->Recording().size()) + " moves");
}

// Plays one recorded move per kReplayStepSeconds. The end is checked before a move is taken, so
// the last one stays in view for a full step: with 3 moves, the fourth expiry calls EndReplay. An
// empty recording ends at the first.
void GameManager::StepReplay(float dt) {
    replayWait_ -= std::isfinite(dt) ? std::max(dt, 0.0f) : 0.0f;
    if (replayWait_ > 0) return;
    const auto& recording = match_->Recording();
    if (replayNext_ >= recording.size()) return EndReplay();
    // Moved on before the label is built, so the first of three moves reads 1/3 and not 0/3.
    const BattleMatch::Recorded& recorded = recording[replayNext_++];
    const MoveResult result = replay_->Replay(recorded);
    const bool yours = recorded.who == BattleSide::You;
    if (_processManager)
        _processManager->UpdateTurn(yours, "Replay " + std::to_string(replayNext_) + "/" +
                                               std::to_string(recording.size()) + ": " +
                                               (yours ? YourName() : OpponentName()));
    // A rejected move shows nothing but still takes its step.
    if (result.verdict != MoveVerdict::Rejected) ShowMove(result, recorded.move);
    replayWait_ = kReplayStepSeconds;
}

// Does nothing without a replay, so both the close button and the end of the recording can call
// it.
void GameManager::EndReplay() {
    if (!replay_) return;
    Tweens::Kill(*this);  // a pending clear of the replay's last move
    replay_.reset();
    SyncTiles();
    if (_replayPanel) _replayPanel->SetActive(false);
    if (_endingManager) _endingManager->ShowContent(true);
}

void GameManager::CloseReplayTouched() {
    effects->PlaySound(AudiosName::SE_BUTTON);
    EndReplay();
}

// Closing the card lifts holdForRules_, which lets CountDown go on in a later frame.
void GameManager::RulesCardTouched() {
    effects->PlaySound(AudiosName::SE_BUTTON);
    CloseRulesCard();
}

// The opponent is updated first, so its stop, readiness and moves are fresh for this frame. A stop
// ends the frame before anything else; a replay or a pause skips the battle's steps; the countdown
// holds the turns back until it is over.
void GameManager::Update() {
    const float dt = Time::DeltaTime();
    if (opponent_) {
        opponent_->Update(dt);
        if (!IsGameEnd && !stopped_) {
            if (std::optional<BattleOpponent::Stop> stop = opponent_->TakeStop()) return StopBattle(*stop);
        }
    }
    if (waitingForOpponent_) {
        if (!opponent_->SetupReady()) {
            if (_lblWaiting) _lblWaiting->SetText(opponent_->WaitingText());
            return;
        }
        // Once the battle has begun, the same frame goes on below. If BeginBattle made no match,
        // the next guard catches it.
        waitingForOpponent_ = false;
        if (_waitingPanel) _waitingPanel->SetActive(false);
        BeginBattle();
    }
    if (!_IsGameReady || !match_) return;
    if (!fittedOnFrame_) {
        fittedOnFrame_ = true;
        FitBoard();
    }
    if (replay_) return StepReplay(dt);
    if (paused_) return;
    // A friend's moves that arrive during the countdown wait in the opponent's own queue, since
    // NextMove is not called until this passes.
    if (!IsGameEnd && !CountDown(dt)) {
        RefreshHud();
        return;
    }
    // Frames that run while the app is in the background (a desktop window minimised): the friend
    // hears of the give-up once the grace is over, not only when the player comes back.
    if (!IsGameEnd && _lastEnterBgDateTime && opponent_ && opponent_->RealTime() &&
        Clock::SecondsSince(*_lastEnterBgDateTime) > kBackgroundGraceSeconds) {
        _lastEnterBgDateTime.reset();
        GiveUp();
    }
    if (!IsGameEnd) {
        if (_canTouch) {
            UpdateInput();
        } else if (BotTurn && opponent_) {
            // The turn number tells the match which turn the time-out is meant for. If the match
            // does not accept it, the opponent is asked for a move in the same frame.
            const int turn = match_->Turns().Turn();
            if (opponent_->TakeTimeOut() && match_->TimeOut(BattleSide::Opponent, turn)) {
                ApplyTurnState(TurnEvent::TimedOut);
            } else if (std::optional<BattleMove> move = opponent_->NextMove(*match_, dt)) {
                ApplyMove(BattleSide::Opponent, *move);
            }
        }
        // Comes after the moves, so a move made in the frame where the turn would run out is
        // handled first. If the battle ended above, EndBattle has cleared this flag.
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

// Derives the control flags afresh from the match, so a call with TurnEvent::None is enough to
// restore them after a pause. _canTouch and BotTurn cannot both be true, as they need opposite
// movers; between turns both are off. match_ must be set.
void GameManager::ApplyTurnState(TurnEvent event) {
    const BattleTurns& turns = match_->Turns();
    _totalYourTime = turns.Total(BattleSide::You);
    _totalOpponentTime = turns.Total(BattleSide::Opponent);
    if (turns.Ended()) {
        EndBattle();
        return;
    }
    const bool playing = turns.Phase() == TurnPhase::Playing && turnsBegun_;
    const bool yours = turns.Mover() == BattleSide::You;
    _canTouch = playing && yours && !paused_;
    // Unlike _canTouch this ignores paused_: Update returns earlier during a pause, so the
    // opponent is not asked then.
    BotTurn = playing && !yours;
    // Stays on between turns as well, so that Advance goes on being called and the next turn can
    // come.
    _ShouldUpdateTimer = !paused_ && turnsBegun_;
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
    // A friend's name may arrive after the start.
    if (_lblOpponentName && _lblOpponentName->Text() != OpponentName()) {
        _lblOpponentName->SetText(OpponentName());
        Log::Info("Battle plates: " + YourName() + " against " + OpponentName());
    }
    const BattleTurns& turns = match_->Turns();
    _currentTime = turns.TurnTimeUsed();
    // While a turn runs, the running turn counts in its player's figure.
    const bool running = turns.Phase() == TurnPhase::Playing && turnsBegun_ && !IsGameEnd;
    // The turn in play is added for its mover alone: 12.5 s of finished turns and 3.2 s in this
    // one show as 15.7s. Outside a running turn nothing is added, so a turn already in the total
    // is not counted twice.
    const float yourRunning = running && turns.Mover() == BattleSide::You ? _currentTime : 0.0f;
    const float theirRunning = running && turns.Mover() == BattleSide::Opponent ? _currentTime : 0.0f;
    if (_lblYourTime) _lblYourTime->SetText(Seconds(_totalYourTime + yourRunning));
    if (_lblOpponentTime) _lblOpponentTime->SetText(Seconds(_totalOpponentTime + theirRunning));
    if (!_processManager) return;
    if (!running) {
        _processManager->HideSeconds();
        return;
    }
    _processManager->UpdateProcess(turns.TurnTimeLeft(), true);
    // The last seconds of the player's own turn tick.
    if (_processManager->ShowSecondsLeft(turns.TurnTimeLeft()) && turns.Mover() == BattleSide::You)
        effects->PlaySound(AudiosName::SE_DESELECT);
}

// Setting IsGameEnd first settles the result: Update takes no more stops, and StopBattle and
// GiveUp return at once, so a friend who leaves during the delay before the result changes
// nothing.
void GameManager::EndBattle() {
    if (IsGameEnd) return;
    IsGameEnd = true;
    _canTouch = false;
    BotTurn = false;
    _ShouldUpdateTimer = false;
    DropSelection();
    // Without a winner the battle counts as lost.
    const bool won = YouWon().value_or(false);
    Log::Info(std::string("Battle ") + (won ? "won" : "lost") + ", your time " + Seconds(_totalYourTime) +
              ", opponent time " + Seconds(_totalOpponentTime));
    // The last pair clears and the board empties before the result covers it.
    Invoke(kResultDelay, [this, won] {
        if (resultShown_) return;
        resultShown_ = true;
        SoundManager::Instance()->PauseMusic();
        effects->PlaySound(won ? AudiosName::SE_CLEAR : AudiosName::SE_LOSE);
        if (_endingManager) {
            _endingManager->TakeThumnail();  // the cleared board, before the result covers it
            ShowResult(won);
        }
    });
}

// SetOutcome comes before UpdateResult, whose margin line needs it. In a forfeit, forfeit_ has to
// be set before this call, because Outcome goes by it.
void GameManager::ShowResult(bool won) {
    // The chat is over with the battle: its button would stand over the result's.
    if (EmotionManager) EmotionManager->GetGameObject().SetActive(false);
    if (!_endingManager) return;
    _endingManager->SetOutcome(Outcome());
    _endingManager->UpdateResult(won, _totalYourTime, _totalOpponentTime);
}

// The last argument says that somebody left, whichever side it was; the one before it says who
// won.
BattleOutcome GameManager::Outcome() const {
    if (!match_) return {};
    return BattleOutcome::Of(match_->Turns(), YouWon().value_or(false), forfeit_.has_value());
}

// Three answers: won, lost, or none while nothing is decided. A forfeit goes before the match's
// own winner, so it decides a battle that was cut short.
std::optional<bool> GameManager::YouWon() const {
    // Tests whether a forfeit is recorded, not its value: GiveUp stores false, which must come
    // back as a loss instead of falling through to the match.
    if (forfeit_) return forfeit_;
    if (!match_) return std::nullopt;
    const std::optional<BattleSide> winner = match_->Turns().Winner();
    if (!winner) return std::nullopt;
    return *winner == BattleSide::You;
}

// Has two endings. A forfeit once there is a match counts as a win and shows the result without
// EndBattle's delay. A fault, or a friend who leaves before there is a match, gives no result and
// leads to the title.
void GameManager::StopBattle(const BattleOpponent::Stop& stop) {
    if (IsGameEnd) return;
    if (waitingForOpponent_ && _waitingPanel) _waitingPanel->SetActive(false);
    const bool started = match_.has_value();
    IsGameEnd = true;
    _canTouch = false;
    BotTurn = false;
    _ShouldUpdateTimer = false;
    DropSelection();
    if (stop.forfeit && started) {
        // The friend left: this side wins, and the result counts like any other.
        IsPlayerLeftRoom = true;
        forfeit_ = true;
        const BattleTurns& turns = match_->Turns();
        // Copied here because this path does not go through ApplyTurnState, which otherwise brings
        // the totals up to date.
        _totalYourTime = turns.Total(BattleSide::You);
        _totalOpponentTime = turns.Total(BattleSide::Opponent);
        Log::Info("Battle won by forfeit, your time " + Seconds(_totalYourTime) + ", opponent time " +
                  Seconds(_totalOpponentTime) + ": " + stop.text);
        resultShown_ = true;
        SoundManager::Instance()->PauseMusic();
        effects->PlaySound(AudiosName::SE_CLEAR);
        ShowResult(true);
        MessageBox::Show("You win by forfeit", stop.text);
        return;
    }
    // Nothing to count: the battle could not be played to its end. The player goes back to the
    // title once they have read why; their saved progress is untouched.
    stopped_ = true;
    stopText_ = stop.text;
    if (stop.forfeit) IsPlayerLeftRoom = true;
    Log::Info("Battle stopped: " + stop.text);
    SoundManager::Instance()->PauseMusic();
    MessageBox& box = MessageBox::Show("Battle over", stop.text);
    box.onClosed.Set(*this, [] { SceneManager::LoadScene(kTitleScene); });
}

// Reached from Update while frames still run in the background, and from OnApplicationPause on the
// return; the IsGameEnd check keeps the battle from being given up twice. The friend is told
// first, then false in forfeit_ marks the loss for YouWon.
void GameManager::GiveUp() {
    if (IsGameEnd || !match_) return;
    if (opponent_) opponent_->OnYouLeave(true);
    IsGameEnd = true;
    _canTouch = false;
    BotTurn = false;
    _ShouldUpdateTimer = false;
    DropSelection();
    const BattleTurns& turns = match_->Turns();
    _totalYourTime = turns.Total(BattleSide::You);
    _totalOpponentTime = turns.Total(BattleSide::Opponent);
    forfeit_ = false;
    Log::Info("Battle lost by forfeit: away too long");
    resultShown_ = true;
    ShowResult(false);
    MessageBox::Show("Battle over", "You were away too long, so your friend wins this battle.");
}

// waitingForOpponent_ is cleared so that Update does not begin a battle if the friend turns up
// before the scene changes, and IsGameEnd is set so that it takes no stop either.
void GameManager::CancelWaitingTouched() {
    effects->PlaySound(AudiosName::SE_BUTTON);
    if (opponent_) opponent_->OnYouLeave(false);
    waitingForOpponent_ = false;
    IsGameEnd = true;
    SceneManager::LoadScene(kTitleScene);
}

// Rules out a finished battle or a missing opponent; FriendOpponent::OnYourChat checks the icon's
// range and whether the friend is there.
void GameManager::SendChatEvent(int value) {
    if (opponent_ && !IsGameEnd) opponent_->OnYourChat(value);
}

// Against a friend the battle runs on, and the moment of leaving is noted to be compared with the
// grace on the return. Against a bot the battle freezes: paused_ makes Update return early, which
// holds the countdown as well. Calls before the battle is ready or after its end are ignored.
void GameManager::OnApplicationPause(bool isPause) {
    if (!_IsGameReady || IsGameEnd) return;
    if (opponent_ && opponent_->RealTime()) {
        // The friend plays on in real time: nothing pauses, but a long absence gives the battle up.
        if (isPause) {
            _lastEnterBgDateTime = Clock::Now();
        } else if (_lastEnterBgDateTime) {
            const double away = Clock::SecondsSince(*_lastEnterBgDateTime);
            _lastEnterBgDateTime.reset();
            if (away > kBackgroundGraceSeconds) GiveUp();
        }
        return;
    }
    if (isPause) {
        // A second pause without a return in between must not move the start of the absence.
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
        std::snprintf(away, sizeof away, "%.1f", Clock::SecondsSince(*_lastEnterBgDateTime));
        Log::Info(std::string("Battle resumed after ") + away + " s away; the turn goes on where it stood");
    }
    // With no event passed, the flags come back without the turn's opening sound or a new turn
    // line. The time left is the match's own, which was not advanced during the pause.
    ApplyTurnState(TurnEvent::None);
}

}  // namespace pawpath
