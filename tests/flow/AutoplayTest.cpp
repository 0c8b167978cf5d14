// The autoplay bot inside the running game: what it touches, when, and what it reports; and the
// pair choice it looks at the board with.
#include <gmock/gmock.h>

#include "FlowFixture.h"
#include "board/rules/BoardText.h"
#include "bot/Autoplay.h"
#include "board/rules/PairChoice.h"
#include "platform/engine/Engine.h"
#include "screens/PauseManager.h"

namespace pawpath::test {
namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;
using ::testing::UnorderedElementsAreArray;

// Runs the bot in the same process as the game, so a test can change the board between frames and
// look at the scene directly.
class AutoplayTest : public FlowTest {
protected:
    void StartBot(int levels) {
        bot = std::make_unique<Autoplay>(
            [this](sdl::InputType type, sdl::PointF at) {
                app->Input().InjectPointer(type, at);
                // Only the press counts, so a press and its release make one touch.
                if (type == sdl::InputType::PointerDown) ++touches;
            },
            [this](const std::string& line) { lines.push_back(line); }, 3, levels);
    }
    // Frames with the bot looking at the screen before each, as the app runs it.
    void Play(float seconds) {
        // Rounds to the nearest whole frame and stops early once the bot is done, so the seconds
        // are an upper limit.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f) && !bot->Done(); ++i) {
            bot->Tick();
            Frames(1);
        }
    }

    // Null until StartBot, which has to come before Play.
    std::unique_ptr<Autoplay> bot;
    std::vector<std::string> lines;
    int touches = 0;
};

// The overlay is left up for the bot to tap. A lost level does not count towards the one level
// asked for, so the bot goes on through the retry until its clear.
TEST_F(AutoplayTest, PlaysAtAHumanPaceAnswersEveryPopupAndReportsEachLevelEnd) {
    StartGame(1, 0, 0, /*tapOverlay=*/false);
    StartBot(1);
    Play(1.0f);
    EXPECT_FALSE(Shown(Board()._tapToStart().Get())) << "the bot taps the overlay away";
    EXPECT_GE(touches, 3);
    // The fourth touch leaves room for one at each end of the second.
    EXPECT_LE(touches, 4) << "three touches a second";

    app->GetEngine().SetApplicationPaused(true);  // the phone's home button: the pause popup
    ASSERT_NE(FindObjectOfType<PauseManager>(), nullptr);
    Play(0.5f);
    EXPECT_EQ(FindObjectOfType<PauseManager>(), nullptr) << "resumed";

    // No time left leads to the continue offer, and declining it ends the attempt with a line of
    // its own.
    Board().SetTimeLeft(0);  // out of time: the bot declines the offer, then retries
    Play(1.5f);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], MatchesRegex("level 1 over, score [0-9]+"));
    EXPECT_EQ(bot->GameOvers(), 1);

    Play(30.0f);  // the retry, played to its clear
    EXPECT_TRUE(bot->Done());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[1], MatchesRegex("level 1 cleared in [0-9]+\\.[0-9] s, score [0-9]+, [0-9]+\\.[0-9] s left, [0-9]+ shuffles"));
    EXPECT_EQ(bot->Clears(), 1);
}

// Takes the column count from the spaces in the first row: "1 . 1" has two, so three columns.
// There must be at least one row. The parser answers with an empty string when a row is good.
Board BoardOf(const std::vector<std::string_view>& rows) {
    int cols = 1;
    for (char ch : rows.front()) cols += ch == ' ' ? 1 : 0;
    Board board(static_cast<int>(rows.size()), cols);
    for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(ParseBoardRow(rows[r], static_cast<int>(r), board), "");
    return board;
}

// In the third case the 1s meet across the empty cell, while the 3 blocks the 2s, which connect by
// going round outside the board.
TEST(PairChoice, OffersOnlyPairsThatConnect) {
    const struct {
        const char* what;
        std::vector<std::string_view> rows;
        std::vector<TilePair> pairs;
    } cases[] = {
        {"two rows of neighbours", {"1 1", "2 2"}, {{{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}}},
        {"crossed pairs on a full board", {"1 2", "2 1"}, {}},
        {"a gap and a walk round the border", {"1 . 1", "2 3 2"}, {{{0, 0}, {0, 2}}, {{1, 0}, {1, 2}}}},
        {"different animals never", {"1 2 3 4"}, {}},
    };
    std::mt19937_64 random(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Board board = BoardOf(c.rows);
        EXPECT_THAT(ConnectablePairs(board), UnorderedElementsAreArray(c.pairs));
        const std::optional<TilePair> chosen = ChoosePair(board, random);
        // A choice is made exactly when some pair connects, so a board with none gives an empty
        // result and not a bad pair.
        EXPECT_EQ(chosen.has_value(), !c.pairs.empty());
        if (chosen) {
            EXPECT_NE(std::find(c.pairs.begin(), c.pairs.end(), *chosen), c.pairs.end());
        }
    }
}

// The cell at 0,0 has equals at 0,2 and 0,3. Twenty draws check that the random choice stays
// within those two.
TEST(PairChoice, APartnerIsAnEqualAnimalThatConnects) {
    const Board board = BoardOf({"1 2 1 1", "3 3 2 4"});
    std::mt19937_64 random(1);
    for (int draw = 0; draw < 20; ++draw) {
        const std::optional<CellPos> partner = ChoosePartner(board, {0, 0}, random);
        ASSERT_TRUE(partner);
        const bool oneOfTheTwo = *partner == CellPos{0, 2} || *partner == CellPos{0, 3};
        EXPECT_TRUE(oneOfTheTwo) << partner->Row << "," << partner->Column;
    }
    EXPECT_FALSE(ChoosePartner(board, {1, 3}, random)) << "the lone 4";
}

}  // namespace
}  // namespace pawpath::test
