// The practice bot: it plays through the rules, thinks for a while drawn from its seed, lets
// some turns run out, and chats now and then.
#include <gtest/gtest.h>

#include "battle/PracticeBot.h"
#include "battle/rules/BattleMatch.h"
#include "board/rules/PairChoice.h"

#include <cstdio>
#include <memory>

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

// A model of a player at a person's pace: 1.8 to 5.6 s to find a pair on a middle-size board,
// a wrong pair now and then (a second's penalty, then another second to find the right one),
// and a turn let go one time in fifty.
class HumanModel {
public:
    explicit HumanModel(std::uint64_t seed) : random_(seed) {}
    std::optional<BattleMove> NextMove(const BattleMatch& match, float dt) {
        const BattleTurns& turns = match.Turns();
        if (!turns.Accepts(BattleSide::You, turns.Turn())) return std::nullopt;
        if (turn_ != turns.Turn()) {
            turn_ = turns.Turn();
            wait_ = random_.Range(1.8f, 5.6f);
            wrongFirst_ = random_.Range(0, 100) < 8;
            letGo_ = random_.Range(0, 100) < 2;
        }
        if (letGo_ || (wait_ -= dt) > 0) return std::nullopt;
        const std::vector<TilePair> pairs = ConnectablePairs(match.GetBoard());
        if (pairs.empty()) return std::nullopt;
        if (wrongFirst_) {
            wrongFirst_ = false;
            wait_ = 1.0f;
            for (const CellPos& a : match.GetBoard().RemainingTiles())
                for (const CellPos& b : match.GetBoard().RemainingTiles())
                    if (!(a == b) && !checkConnect(match.GetBoard(), a, b).Connected())
                        return BattleMove{{a, b}, turns.Turn()};
        }
        return BattleMove{pairs[static_cast<std::size_t>(random_.Range(0, static_cast<int>(pairs.size())))], turns.Turn()};
    }

private:
    RandomStream random_;
    int turn_ = 0;
    float wait_ = 0;
    bool wrongFirst_ = false;
    bool letGo_ = false;
};

// How often the model wins against a bot of `strength` on the battle boards, over `battles`.
double HumanWinShare(BotStrength strength, int battles) {
    int won = 0;
    for (int i = 0; i < battles; ++i) {
        const std::uint64_t seed = 1000 + static_cast<std::uint64_t>(i) * 7919;
        BattleSetup setup;
        setup.seed = seed;
        setup.OnBattleBoard(i % kBattleBoardCount + 1);
        setup.first = i % 2 ? BattleSide::You : BattleSide::Opponent;
        BattleMatch match(setup);
        HumanModel human(seed * 31 + 1);
        const std::unique_ptr<PracticeBot> bot = PracticeBot::Of(strength, seed * 17 + 3);
        for (int frame = 0; frame < 60 * 60 * 60 && !match.Turns().Ended(); ++frame) {
            if (std::optional<BattleMove> move = human.NextMove(match, kFrame)) match.Apply(BattleSide::You, *move);
            if (std::optional<BattleMove> move = bot->NextMove(match, kFrame)) match.Apply(BattleSide::Opponent, *move);
            match.Advance(kFrame);
        }
        EXPECT_TRUE(match.Turns().Ended());
        if (match.Turns().Winner() == BattleSide::You) ++won;
    }
    return static_cast<double>(won) / battles;
}

TEST(PracticeBot, EachStrengthIsAContestForAPlayerAtAPersonsPace) {
    const double easy = HumanWinShare(BotStrength::Easy, 200);
    const double middle = HumanWinShare(BotStrength::Middle, 200);
    const double hard = HumanWinShare(BotStrength::Hard, 200);
    std::printf("a player at a person's pace wins %.0f %% against easy, %.0f %% against middle, %.0f %% against hard\n",
                easy * 100, middle * 100, hard * 100);
    EXPECT_GT(easy, middle);
    EXPECT_GT(middle, hard);
    // The middle bot, the default, is an even match; neither other is a foregone one.
    EXPECT_GT(middle, 0.3);
    EXPECT_LT(middle, 0.7);
    EXPECT_LT(easy, 0.97);
    EXPECT_GT(hard, 0.03);
}

}  // namespace
}  // namespace pawpath
