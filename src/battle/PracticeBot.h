#pragma once
// The practice opponent: it plays through the same rules as the player, looking at the board
// for a pair that connects. Each turn it thinks for a while, drawn from its seed, and now and
// then it misses the turn altogether; after a match it sometimes sends a chat icon, and it
// mostly answers the player's.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "battle/BattleOpponent.h"
#include "platform/services/Random.h"

namespace pawpath {

struct PracticeBotStyle {
    float thinkMin = 2.0f;       // seconds before it moves, drawn evenly from this range
    float thinkMax = 7.0f;
    int missPercent = 8;         // turns it lets run out
    int chatAfterMatchPercent = 15;
    int answerChatPercent = 60;
    float chatDelayMin = 0.8f;   // seconds before a chat icon of its own arrives
    float chatDelayMax = 2.0f;
};

// How hard the practice bot plays: how long it thinks and how often it lets a turn go. Measured
// against a model of a player who takes 1.8 to 5.6 s to find a pair (PracticeBotTest).
enum class BotStrength { Easy = 0, Middle = 1, Hard = 2 };

class PracticeBot : public BattleOpponent {
public:
    static constexpr const char* kName = "Pawbot";

    explicit PracticeBot(std::uint64_t seed, PracticeBotStyle style = {}, std::string name = kName);
    // The bot of a strength, with that strength's style and name.
    static std::unique_ptr<PracticeBot> Of(BotStrength strength, std::uint64_t seed);
    static PracticeBotStyle StyleOf(BotStrength strength);
    static const char* NameOf(BotStrength strength);

    std::string Name() const override { return name_; }
    std::optional<BattleMove> NextMove(const BattleMatch& match, float dt) override;
    void OnYourChat(int icon) override;
    std::optional<int> NextChat(float dt) override;

    // The turn being thought about: its number, the thinking time, and whether it is let go.
    int PlannedTurn() const { return plannedTurn_; }
    float ThinkSeconds() const { return think_; }
    bool MissesThisTurn() const { return missing_; }

private:
    void PlanTurn(int turn);
    void MaybeChat(int percent);

    PracticeBotStyle style_;
    std::string name_;
    RandomStream random_;
    int plannedTurn_ = 0;
    float think_ = 0;
    float thought_ = 0;
    bool missing_ = false;
    std::optional<int> chat_;
    float chatIn_ = 0;
};

}  // namespace pawpath
