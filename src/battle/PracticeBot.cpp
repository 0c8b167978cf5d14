/*
 * Decides when the bot moves and chats, from the time steps its caller hands in. NextMove plans a
 * turn when it first meets the turn's number, adds up thinking time, then picks one connectable
 * pair at random. A finished move may also queue a chat, which NextChat releases after its delay.
 * Plans, picks and chats share one seeded stream, so the order of calls shapes later draws.
 */
#include "battle/PracticeBot.h"

#include <utility>
#include <vector>

#include "board/rules/PairChoice.h"

namespace pawpath {

PracticeBot::PracticeBot(std::uint64_t seed, PracticeBotStyle style, std::string name)
    : style_(style), name_(std::move(name)), random_(seed) {}

PracticeBotStyle PracticeBot::StyleOf(BotStrength strength) {
    PracticeBotStyle style;
    switch (strength) {
        case BotStrength::Easy: style.thinkMin = 2.6f; style.thinkMax = 6.4f; style.missPercent = 5; break;
        case BotStrength::Middle: style.thinkMin = 2.0f; style.thinkMax = 5.5f; style.missPercent = 3; break;
        case BotStrength::Hard: style.thinkMin = 1.6f; style.thinkMax = 4.4f; style.missPercent = 2; break;
    }
    return style;
}

const char* PracticeBot::NameOf(BotStrength strength) {
    switch (strength) {
        case BotStrength::Easy: return "Pawbot Jr";
        case BotStrength::Middle: return kName;
        case BotStrength::Hard: return "Pawbot X";
    }
    return kName;
}

std::unique_ptr<PracticeBot> PracticeBot::Of(BotStrength strength, std::uint64_t seed) {
    return std::make_unique<PracticeBot>(seed, StyleOf(strength), NameOf(strength));
}

void PracticeBot::PlanTurn(int turn) {
    plannedTurn_ = turn;
    thought_ = 0;
    think_ = random_.Range(style_.thinkMin, style_.thinkMax);
    // Range leaves out its upper whole number, as the pair index in NextMove needs, so a
    // missPercent of 5 is met by 0 to 4 out of 0 to 99.
    missing_ = random_.Range(0, 100) < style_.missPercent;
}

std::optional<BattleMove> PracticeBot::NextMove(const BattleMatch& match, float dt) {
    const BattleTurns& turns = match.Turns();
    if (!turns.Accepts(BattleSide::Opponent, turns.Turn())) return std::nullopt;
    if (plannedTurn_ != turns.Turn()) PlanTurn(turns.Turn());
    if (missing_) return std::nullopt;
    thought_ += dt;
    if (thought_ < think_) return std::nullopt;
    const std::vector<TilePair> pairs = ConnectablePairs(match.GetBoard());
    // The thinking time stays spent, so the next call in this turn searches the board again at
    // once.
    if (pairs.empty()) return std::nullopt;
    missing_ = true;  // one move a turn
    MaybeChat(style_.chatAfterMatchPercent);
    return BattleMove{pairs[static_cast<std::size_t>(random_.Range(0, static_cast<int>(pairs.size())))],
                      turns.Turn()};
}

void PracticeBot::OnYourChat(int /*icon*/) { MaybeChat(style_.answerChatPercent); }

void PracticeBot::MaybeChat(int percent) {
    // While one chat waits, another is dropped and nothing is drawn for it.
    if (chat_ || random_.Range(0, 100) >= percent) return;
    chat_ = random_.Range(1, 5);
    chatIn_ = random_.Range(style_.chatDelayMin, style_.chatDelayMax);
}

std::optional<int> PracticeBot::NextChat(float dt) {
    if (!chat_) return std::nullopt;
    chatIn_ -= dt;
    if (chatIn_ > 0) return std::nullopt;
    const int icon = *chat_;
    chat_.reset();
    return icon;
}

}  // namespace pawpath
