// The board's rewarded videos: the shuffle button, and a hint when the stock is empty. Each
// handler waits for exactly its own answer, and dies with its scene.
#include <gmock/gmock.h>

#include <algorithm>
#include <optional>

#include "FlowFixture.h"
#include "board/rules/Shuffle.h"
#include "core/AudiosName.h"
#include "core/CommonDefine.h"
#include "platform/services/Reachability.h"
#include "screens/ButtonHint.h"

namespace pawpath::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Tests the board's two video buttons by setting whether an ad is ready, tapping the button and
// then handing the video's answer to the ad service by hand. Between the tap and RewardComplete,
// exactly one handler may wait. After the answer, after a tap that found no video, or after a
// scene change, none may be left. The tests then read the outcome from the board content, the hint
// stock, the recorded sounds and the event log. Readiness has to be set before the tap, since the
// tap decides whether a video is shown.
class VideoTest : public FlowTest {
protected:
    // Reachability is static state that outlives the fixture, so it is put back here, which also
    // covers a test that an ASSERT ended early.
    ~VideoTest() override { Reachability::Reset(); }
    ButtonHint& HintCounter() { return *FindObjectOfType<ButtonHint>(); }
    // Starts from the tiles still on the board and drops those without a running hint, so one
    // shown hint gives two tiles.
    std::vector<AnimalTileOffline*> Hinted() {
        std::vector<AnimalTileOffline*> tiles = Board().RemainingTiles();
        std::erase_if(tiles, [](AnimalTileOffline* t) { return !t->IsHintRunning(); });
        return tiles;
    }
    // The animals in play, sorted: a shuffle moves them, never changes them.
    std::vector<int> Animals() {
        // Sorting drops the positions but keeps duplicates, so a lost, added or changed animal
        // makes the lists differ while a mere move does not.
        std::vector<int> animals;
        for (AnimalTileOffline* t : Board().RemainingTiles()) animals.push_back(t->AnimalIndex);
        std::sort(animals.begin(), animals.end());
        return animals;
    }
};

TEST_F(VideoTest, ShuffleWithoutAVideoChangesNothingAndLeavesNoHandlerForTheNextVideo) {
    StartGame(1);
    SetContent({"1 1 2 2", "3 3 4 4"});
    TapHud("BottomRow/BtnShuffle");
    EXPECT_EQ(WaitingForVideo(), 0) << "no video, so no answer: nothing may stay subscribed";

    // The next video of another feature: a hint bought with a video.
    admob.videoReady = true;
    TapHud("BottomRow/ButtonHint");
    ads->RewardComplete(true);
    EXPECT_EQ(Content(), "1 1 2 2\n3 3 4 4\n") << "the hint's video must not shuffle the board";
    EXPECT_EQ(effects->Sounds(AudiosName::SE_SHUFFLE), 0);
    // The stock starts empty and the video pays two; the hint shown is not taken from them, so 0 +
    // 2 = 2.
    EXPECT_EQ(CommonDefine::GetTotalHints(), 2);
}

TEST_F(VideoTest, ShuffleMixesTheBoardOnceForAWatchedVideoOnly) {
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        StartGame(1);
        // Only sounds from here on may count: a shuffle sound left from the watched pass would
        // spoil the 0 expected in the second.
        effects->sounds.clear();
        SetContent({"1 1 2 2", "3 3 4 4"});
        const std::vector<int> animals = Animals();
        GameManagerOffline& b = Board();
        admob.videoReady = true;
        TapHud("BottomRow/BtnShuffle");
        EXPECT_EQ(WaitingForVideo(), 1);
        EXPECT_TRUE(b._canTouch()) << "the shuffle's video does not freeze the board";
        ads->RewardComplete(watched);
        EXPECT_EQ(WaitingForVideo(), 0);
        EXPECT_EQ(effects->Sounds(AudiosName::SE_SHUFFLE), watched ? 1 : 0);
        EXPECT_EQ(Animals(), animals);
        // Only the pass without a shuffle can name the exact layout; after a shuffle the order is
        // not known here, so the sorted animals have to do.
        if (!watched) {
            EXPECT_EQ(Content(), "1 1 2 2\n3 3 4 4\n");
        }
        // The tiles and the board model each hold the animals, and a shuffle must move both alike:
        // every tile is compared with the model's cell at its own position.
        for (AnimalTileOffline* t : b.RemainingTiles())
            EXPECT_EQ(t->AnimalIndex, b.BoardModel().At(t->Position()).AnimalIndex);
        // Ends this pass's game before the next StartGame; the reference b is dead from here on.
        app->Finish();
        app.reset();
    }
}

// A hint with an empty stock, bought with a rewarded video.
struct HintVideo {
    const char* name;
    bool videoReady;
    bool online;
    // Empty when no video was shown, false when it was closed early, true when it was watched to
    // the end.
    std::optional<bool> watched;
    int stockAfter;
    // The events that follow "SingleGame_TouchHintVideo", which every case logs first.
    std::vector<const char*> events;
    std::optional<std::pair<const char*, const char*>> message;
};
void PrintTo(const HintVideo& h, std::ostream* out) { *out << h.name; }

// The fixture already derives from the test class, so only the parameter interface is added, not
// TestWithParam.
class HintVideoTest : public VideoTest, public ::testing::WithParamInterface<HintVideo> {};

TEST_P(HintVideoTest, PaysTwoHintsIntoTheStockAndShowsOneForAWatchedVideo) {
    const HintVideo& h = GetParam();
    admob.videoReady = h.videoReady;
    StartGame(1);
    Reachability::Set(h.online ? Connection::LocalAreaNetwork : Connection::None);
    SetContent({"1 2 3 4", "4 2 1 3"});  // the 2s stand together
    GameManagerOffline& b = Board();
    EXPECT_TRUE(Shown(HintCounter()._videoIcon.Get())) << "an empty stock shows the video mark";
    EXPECT_FALSE(b.ShouldUpdateTimer());

    TapHud("BottomRow/ButtonHint");
    // Asks whether there was a video at all, not how it ended: a video closed early holds false
    // and still enters, and must also give back touch and clock.
    if (h.watched) {
        EXPECT_FALSE(b._canTouch()) << "the board waits for the video";
        EXPECT_FALSE(b.ShouldUpdateTimer());
        ads->RewardComplete(*h.watched);
        EXPECT_TRUE(b._canTouch());
        EXPECT_TRUE(b.ShouldUpdateTimer()) << "the clock runs after the video, even if it had not started";
    }
    EXPECT_EQ(WaitingForVideo(), 0);
    EXPECT_EQ(CommonDefine::GetTotalHints(), h.stockAfter);
    std::vector<std::string> events{"SingleGame_TouchHintVideo"};
    events.insert(events.end(), h.events.begin(), h.events.end());
    EXPECT_THAT(GameEvents(), ElementsAreArray(events));
    // No video and a video closed early both count as false here: neither shows a hint.
    const bool hinted = h.watched.value_or(false);
    EXPECT_EQ(Hinted().size(), hinted ? 2u : 0u);
    EXPECT_EQ(effects->Sounds(AudiosName::SE_YOURTURN), hinted ? 1 : 0);
    EXPECT_EQ(Shown(HintCounter()._videoIcon.Get()), !hinted);
    if (hinted) {
        EXPECT_EQ(HintCounter()._lblHintNumber->Text(), "2");
    }
    if (h.message) {
        EXPECT_THAT(messageBoxes, ElementsAre(std::pair<std::string, std::string>(h.message->first, h.message->second)));
        EXPECT_TRUE(log.Contains("3"));
    } else {
        EXPECT_THAT(messageBoxes, IsEmpty());
    }
}

// With no video ready, the connection only picks the message: "Sorry" when online, "Error" when
// offline.
INSTANTIATE_TEST_SUITE_P(
    Ways, HintVideoTest,
    ::testing::Values(
        HintVideo{"Watched", true, true, true, 2,
                  {"SingleGame_TouchHintVideo_Show", "SingleGame_RewardHint_Sucess", "SingleGame_ShowHint"}, {}},
        HintVideo{"ClosedEarly", true, true, false, 0,
                  {"SingleGame_TouchHintVideo_Show", "SingleGame_RewardHint_Fail"}, {}},
        HintVideo{"NoVideoOnline", false, true, {}, 0, {"SingleGame_TouchHintVideo_Fail"},
                  std::make_pair("Sorry", "Video unavaible!")},
        HintVideo{"NoVideoOffline", false, false, {}, 0, {"SingleGame_TouchHintVideo_Fail"},
                  std::make_pair("Error", "Please check your internet connections")}),
    [](const auto& info) { return std::string(info.param.name); });

// The last removal may clear the level while a hint video plays: the answer that comes after
// still pays the two hints the player watched for, but shows no hint and restarts nothing.
TEST_F(VideoTest, AHintVideoAnsweredAfterTheClearStillPaysItsHints) {
    admob.videoReady = true;
    StartGame(1);
    SetContent({"1 2 3 4", "4 2 1 3"});
    TapHud("BottomRow/ButtonHint");
    ASSERT_EQ(WaitingForVideo(), 1);
    Board().GameClear();
    // Drops the sounds made up to the clear, so the one counted below can only come from the
    // video's answer.
    effects->sounds.clear();
    ads->RewardComplete(true);
    EXPECT_EQ(CommonDefine::GetTotalHints(), 2);
    EXPECT_EQ(effects->Sounds(AudiosName::SE_YOURTURN), 1);
    const std::vector<std::string> events = GameEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "SingleGame_RewardHint_Sucess"), 1);
    EXPECT_TRUE(Hinted().empty()) << "no hint on a cleared board";
    // An answer in mid-level turns touch and clock back on; on a cleared board both must stay off.
    EXPECT_FALSE(Board()._canTouch());
    EXPECT_FALSE(Board().ShouldUpdateTimer());
}

TEST_F(VideoTest, AHintFromTheStockShowsOnTheCounterAtOnce) {
    StartGame(1, 0, 3);
    SetContent({"1 2 3 4", "4 2 1 3"});  // the 2s stand together
    EXPECT_EQ(HintCounter()._lblHintNumber->Text(), "3");
    EXPECT_FALSE(Shown(HintCounter()._videoIcon.Get()));
    TapHud("BottomRow/ButtonHint");
    // The stock of 3 pays for the hint on the tap itself: 3 - 1 = 2, with no answer to wait for.
    EXPECT_EQ(HintCounter()._lblHintNumber->Text(), "2");
    EXPECT_EQ(Hinted().size(), 2u);
    EXPECT_THAT(AdRequests(), IsEmpty()) << "a hint in stock needs no video";
}

// The events outlive the scenes: a handler waiting for a video when its board goes must never be
// called. Run under the address sanitizer, a call into the gone board would be reported.
TEST_F(VideoTest, HandlersWaitingForAVideoDieWithTheirBoard) {
    const struct {
        const char* feature;
        std::function<void()> ask;
    } cases[] = {
        {"shuffle", [this] { TapHud("BottomRow/BtnShuffle"); }},
        {"hint", [this] { TapHud("BottomRow/ButtonHint"); }},
        {"continue",
         [this] {
             // The tap starts the clock, and the frame after the time is set to 0 brings up the
             // continue popup whose button asks for the video.
             TapTile(0, 0);
             Board().SetTimeLeft(0);
             Frames(1);
             TapButton(Board()._continuePopup().Get(), "Panel/Accept");
         }},
    };
    StartGame(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.feature);
        Reload();
        SetContent({"1 1 2 2", "3 3 4 4"});
        admob.videoReady = true;
        c.ask();
        ASSERT_EQ(WaitingForVideo(), 1);
        // The Ref does not keep the board alive and turns false once it is destroyed, so it can be
        // tested after the reload where a plain pointer would dangle.
        const Ref<GameManagerOffline> gone = &Board();
        Reload();  // any scene change; here the board again
        EXPECT_FALSE(gone);
        EXPECT_EQ(WaitingForVideo(), 0);
        // A known layout on the new board, so that a shuffle by a leftover handler would show.
        SetContent({"1 1 2 2", "3 3 4 4"});
        const int hints = CommonDefine::GetTotalHints();
        effects->sounds.clear();
        ads->RewardComplete(true);  // the answer for the gone board
        EXPECT_EQ(Content(), "1 1 2 2\n3 3 4 4\n");
        EXPECT_TRUE(effects->sounds.empty());
        EXPECT_EQ(CommonDefine::GetTotalHints(), hints);
        EXPECT_TRUE(Board()._canTouch());
    }
}

}  // namespace
}  // namespace pawpath::test
