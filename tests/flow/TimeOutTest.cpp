// The end of the time: the one continue offer of an attempt and each way it is answered, and
// the game-over content that follows with nothing saved.
#include <optional>

#include <gmock/gmock.h>

#include "FlowFixture.h"
#include "core/AudiosName.h"
#include "core/CommonDefine.h"
#include "core/SoundManager.h"
#include "platform/services/Reachability.h"
#include "screens/EndingManagerOffline.h"

namespace pawpath::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class TimeOutTest : public FlowTest {
protected:
    ~TimeOutTest() override { Reachability::Reset(); }

    // A level of the saved progress, played until its clock runs out.
    void RunOutOfTime() {
        StartGame(1, 500);
        SetContent({"1 2 3 4", "5 6 7 8"});
        TapTile(0, 0);  // the clock starts
        Board().SetTimeLeft(0.05f);
        Frames(4);
    }
    EndingManagerOffline& Ending() { return *FindObjectOfType<EndingManagerOffline>(); }
    void ExpectGameOver() {
        GameManagerOffline& b = Board();
        EXPECT_FALSE(Shown(b._continuePopup().Get()));
        EXPECT_TRUE(Shown(Ending()._gameOverContent.Get()));
        EXPECT_EQ(Ending()._gameOverLabel->Text(), "Score: 500\nLevel:1");
        EXPECT_EQ(effects->Sounds(AudiosName::SE_LOSE), 1);
        EXPECT_FALSE(b._canTouch());
        EXPECT_FALSE(b.ShouldUpdateTimer());
        EXPECT_EQ(CommonDefine::CurrentLevel(), 1) << "a game over saves nothing";
        EXPECT_EQ(CommonDefine::CurrentScore(), 500);
        EXPECT_EQ(WaitingForVideo(), 0);
    }
};

TEST_F(TimeOutTest, TheFirstTimeOutOffersOneContinueAndSixSecondsWithoutAnAnswerEndTheAttempt) {
    RunOutOfTime();
    GameManagerOffline& b = Board();
    EXPECT_EQ(b._timeGetGameOver(), 1);
    EXPECT_TRUE(Shown(b._continuePopup().Get()));
    EXPECT_FALSE(Shown(Ending()._gameOverContent.Get()));
    EXPECT_FALSE(b._canTouch());
    EXPECT_FALSE(b.ShouldUpdateTimer());
    EXPECT_EQ(SoundManager::Instance()->musicSource->Volume(), 0.0f);
    int timeLines = 0;
    for (const LogLine& line : log.Lines()) timeLines += line.text.rfind("QV - Time: ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(timeLines, 1);

    Seconds(5.9f);
    EXPECT_TRUE(Shown(b._continuePopup().Get()));
    Seconds(0.2f);
    ExpectGameOver();
    EXPECT_THAT(GameEvents(), ElementsAre("SingleGame_ShowContinue", "SingleGame_GameOver"));
}

// Each answer to the offer, from the moment the popup shows.
struct Answer {
    const char* name;
    const char* control;               // "Accept" or "Decline"
    bool videoReady;
    bool online;
    std::optional<bool> videoWatched;  // the video's answer, when one was shown
    std::vector<const char*> events;   // after "SingleGame_ShowContinue"
    std::optional<std::pair<const char*, const char*>> message;
};
void PrintTo(const Answer& a, std::ostream* out) { *out << a.name; }

class ContinueAnswer : public TimeOutTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(ContinueAnswer, EndsTheAttemptUnlessTheVideoWasWatched) {
    const Answer& a = GetParam();
    admob.videoReady = a.videoReady;
    RunOutOfTime();
    Reachability::Set(a.online ? Connection::LocalAreaNetwork : Connection::None);
    GameManagerOffline& b = Board();
    TapButton(b._continuePopup().Get(), std::string("Panel/") + a.control);
    if (a.videoWatched) {
        Seconds(7);  // the video plays on: the six-second routine has been stopped
        EXPECT_TRUE(Shown(b._continuePopup().Get()));
        EXPECT_FALSE(Shown(Ending()._gameOverContent.Get()));
        EXPECT_EQ(WaitingForVideo(), 1);
        ads->RewardComplete(*a.videoWatched);
    }
    std::vector<std::string> expected{"SingleGame_ShowContinue"};
    expected.insert(expected.end(), a.events.begin(), a.events.end());
    EXPECT_THAT(GameEvents(), ElementsAreArray(expected));
    if (a.message) {
        EXPECT_THAT(messageBoxes, ElementsAre(std::pair<std::string, std::string>(a.message->first, a.message->second)));
    } else {
        EXPECT_THAT(messageBoxes, IsEmpty());
    }
    if (a.videoWatched.value_or(false)) {
        EXPECT_FALSE(Shown(b._continuePopup().Get()));
        EXPECT_FLOAT_EQ(b._timeCount(), 32.0f) << "32 s, whatever the level's own time";
        EXPECT_FLOAT_EQ(b._levelTimeCountDown(), float(b._CData.TimeCountdown)) << "the level's time, kept";
        EXPECT_TRUE(b._canTouch());
        EXPECT_TRUE(b.ShouldUpdateTimer());
        EXPECT_EQ(effects->Sounds(AudiosName::SE_YOURTURN), 1);
        EXPECT_EQ(SoundManager::Instance()->musicSource->Volume(), 0.0f) << "a continued level plays without music";
        Seconds(1);
        EXPECT_NEAR(b._processManager->value, b._timeCount() / b._levelTimeCountDown(), 1e-6f);

        // The second time-out of the attempt is final at once.
        b.SetTimeLeft(0.05f);
        Frames(4);
        EXPECT_EQ(GameEvents().back(), "SingleGame_GameOver");
    }
    ExpectGameOver();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ContinueAnswer,
    ::testing::Values(
        Answer{"Declined", "Decline", true, true, {}, {"SingleGame_DecineContinue", "SingleGame_GameOver"}, {}},
        Answer{"NoVideoOnline", "Accept", false, true, {}, {"SingleGame_AcceptContinue", "SingleGame_GameOver"},
               std::make_pair("Sorry", "Video unavaible!")},
        Answer{"NoVideoOffline", "Accept", false, false, {}, {"SingleGame_AcceptContinue", "SingleGame_GameOver"},
               std::make_pair("Error", "Please check your internet connections")},
        Answer{"VideoClosedEarly", "Accept", true, true, false, {"SingleGame_AcceptContinue", "SingleGame_GameOver"}, {}},
        Answer{"VideoWatched", "Accept", true, true, true,
               {"SingleGame_AcceptContinue", "SingleGame_ContinueReward30s"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The countdown runs after the selection in a frame: a penalty that empties the clock ends the
// time in that same frame.
TEST_F(TimeOutTest, APenaltyThatEmptiesTheClockTimesOutInItsOwnFrame) {
    StartGame(1);
    SetContent({"1 2 3 4", "5 6 7 8"});
    TapTile(0, 0);
    Board().SetTimeLeft(1.5f);
    TapTile(0, 1);  // different animals: 2 s
    EXPECT_EQ(Board()._timeGetGameOver(), 1);
    EXPECT_TRUE(Shown(Board()._continuePopup().Get()));
}

}  // namespace
}  // namespace pawpath::test
