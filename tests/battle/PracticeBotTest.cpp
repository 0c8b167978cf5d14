// The practice bot: it plays through the rules, thinks for a while drawn from its seed, lets
// some turns run out, and chats now and then.
#include <gtest/gtest.h>

#include "battle/PracticeBot.h"
#include "battle/rules/BattleMatch.h"

namespace pawpath {
namespace {

constexpr float kFrame = 1.0f / 60;

// Plays a whole battle: the player's turns run out, the bot's are played by the bot frame by
// frame. Returns the seconds the bot took for each pair it cleared, and the turns it let go.
struct BotRecord {
    std::vector<float> thinking;
    int missed = 0;
    int chats = 0;
};

BotRecord Watch(std::uint64_t seed, int rows, int cols) {
    BattleMatch match({.seed = seed, .rows = rows, .cols = cols, .level = 3, .first = BattleSide::Opponent});
    PracticeBot bot(seed);
    BotRecord record;
    float turnTime = 0;
    for (int frame = 0; frame < 60 * 60 * 60 && !match.Turns().Ended(); ++frame) {
        const BattleTurns& turns = match.Turns();
        if (turns.Mover() == BattleSide::Opponent && turns.Phase() == TurnPhase::Playing) {
            if (const std::optional<BattleMove> move = bot.NextMove(match, kFrame)) {
                EXPECT_EQ(match.Apply(BattleSide::Opponent, *move).verdict, MoveVerdict::Cleared);
                record.thinking.push_back(turnTime);
                turnTime = 0;
                continue;
            }
            turnTime += kFrame;
        }
        if (bot.NextChat(kFrame)) ++record.chats;
        if (match.Advance(kFrame) == TurnEvent::TimedOut && turns.Mover() == BattleSide::You) {
            ++record.missed;  // the turn that ran out was the bot's
            turnTime = 0;
        }
    }
    EXPECT_TRUE(match.Turns().Ended());
    return record;
}

TEST(PracticeBot, ThinksWithinItsRangeMissesSomeTurnsAndFinishesTheBoard) {
    int pairs = 0, missed = 0, chats = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const BotRecord record = Watch(seed, 8, 6);
        pairs += static_cast<int>(record.thinking.size());
        missed += record.missed;
        chats += record.chats;
        for (float seconds : record.thinking) {
            EXPECT_GE(seconds, PracticeBotStyle{}.thinkMin - kFrame);
            EXPECT_LE(seconds, PracticeBotStyle{}.thinkMax + kFrame);
        }
    }
    EXPECT_EQ(pairs, 12 * 24) << "every pair of every board, the player never moving";
    EXPECT_GT(missed, 0);
    EXPECT_LT(missed, pairs / 4);
    EXPECT_GT(chats, 0);
}

TEST(PracticeBot, TheSameSeedPlaysTheSameBattle) {
    const BotRecord a = Watch(99, 4, 4), b = Watch(99, 4, 4);
    EXPECT_EQ(a.thinking, b.thinking);
    EXPECT_EQ(a.missed, b.missed);
}

TEST(PracticeBot, MovesOnlyInItsOwnTurnAndAnswersMostChats) {
    BattleMatch match({.seed = 5, .rows = 4, .cols = 4});
    PracticeBot bot(5);
    for (int frame = 0; frame < 60 * 30; ++frame) EXPECT_FALSE(bot.NextMove(match, kFrame)) << "the player's turn";
    int answers = 0;
    for (int chat = 0; chat < 100; ++chat) {
        bot.OnYourChat(1);
        for (int frame = 0; frame < 60 * 3; ++frame)
            if (const std::optional<int> icon = bot.NextChat(kFrame)) {
                EXPECT_GE(*icon, 1);
                EXPECT_LE(*icon, 4);
                ++answers;
            }
    }
    EXPECT_GT(answers, 40);
    EXPECT_LT(answers, 80);
}

}  // namespace
}  // namespace pawpath
