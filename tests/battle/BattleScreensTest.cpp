// The battle scene's pieces on the real scene: the result screen (text, records, rate prompt,
// Retry and Home after their ads), the chat, the battle tile, and handlers that must not run
// once the scene is gone.
#include <gmock/gmock.h>

#include <algorithm>
#include <set>

#include "../services/TempFolder.h"
#include "BattleFixture.h"
#include "ScreensTestKit.h"
#include "core/CommonDefine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tweens.h"
#include "platform/sdl/Clipboard.h"
#include "platform/services/KeyValueStore.h"
#include "scenes/GameSceneUi.h"

namespace pawpath::test {
namespace {

// ResultText takes your time, the opponent's time, then wins and losses of today, then wins and
// losses in total. It is called on the class with plain values, so these cases need no scene.
TEST(BattleResultText, ShowsBothTimesWithOneDecimalAndTheRecordsLineByLine) {
    EXPECT_EQ(EndingManger::ResultText(83.27f, 95.0f, 1, 0, 3, 2),
              "Your time:\n83.3s\nOpponent time:\n95.0s\n\nToday:\n1W0L\nTotal:\n3W2L\n");
    // 120.04 drops to 120.0, a time of zero still prints its decimal, and counts of two or three
    // digits stand without padding.
    EXPECT_EQ(EndingManger::ResultText(0.0f, 120.04f, 0, 12, 40, 100),
              "Your time:\n0.0s\nOpponent time:\n120.0s\n\nToday:\n0W12L\nTotal:\n40W100L\n");
    // A half tenth rounds up.
    EXPECT_EQ(EndingManger::ResultText(61.25f, 0.05f, 0, 0, 0, 0),
              "Your time:\n61.3s\nOpponent time:\n0.1s\n\nToday:\n0W0L\nTotal:\n0W0L\n");
}

// Drives the result screen and the chat directly on a running battle scene. Ending() and Chat() go
// through Battle() at each call, so after a reload they reach the new scene's objects; a reference
// kept across a reload would not.
class BattleScreens : public BattleTest {
protected:
    void SetUp() override { StartBattle(); }
    EndingManger& Ending() { return *Battle()._endingManager; }
    EmotionManager& Chat() { return *Battle().EmotionManager; }
    // Reports a result without playing the battle out. Each call counts one more finished battle
    // in the records, and no BattleOutcome is set, so a test that reads the margin or the share
    // line must call SetOutcome first.
    void Result(bool win, float yours = 10, float theirs = 12) {
        EndingManger& ending = Ending();
        ending.UpdateResult(win, yours, theirs);
    }
    bool RatePromptShown() { return Shown(Ending()._rateUsController.Get()); }
    void CloseRatePrompt() { Ending()._rateUsController->SetActive(false); }
    std::string Active() { return app->GetEngine().Scenes().ActiveName(); }
    // Where the first event that begins with `prefix` stands among those sent.
    long Index(std::string_view prefix) {
        const auto& e = analytics.events;
        // When no event matches, the result is the number of events, not -1. A missing event
        // therefore sorts behind those that were sent.
        return std::find_if(e.begin(), e.end(), [prefix](const std::string& x) { return x.starts_with(prefix); }) -
               e.begin();
    }
};

TEST_F(BattleScreens, AWinAndALossCountTheirRecordsAndShowTheirEffects) {
    EndingManger& ending = Ending();
    EXPECT_FALSE(Shown(ending._content.Get()));
    EXPECT_FALSE(Shown(ending._sunburnEffect.Get()));
    EXPECT_FALSE(Shown(ending._btnVideoRecord.Get()));
    EXPECT_FALSE(Shown(ending._endingPanel.Get()));

    // The loss comes first because the rays must still be hidden after it. The win that follows on
    // the same screen then has to swap the particles and turn the rays on.
    Result(false, 40, 30);
    EXPECT_EQ(ending._lblTitle->Text(), "You Lose!");
    EXPECT_TRUE(Shown(ending._particleLose.Get()));
    EXPECT_FALSE(Shown(ending._particleClear.Get()));
    EXPECT_FALSE(Shown(ending._sunburnEffect.Get())) << "a loss leaves the rays as they were";
    EXPECT_TRUE(Shown(ending._btnVideoRecord.Get()));
    EXPECT_EQ(ending._lblContent->Text(), EndingManger::ResultText(40, 30, 0, 1, 0, 1));

    Result(true, 83.27f, 95);
    EXPECT_EQ(ending._lblTitle->Text(), "You Win!");
    EXPECT_TRUE(Shown(ending._particleClear.Get()));
    EXPECT_FALSE(Shown(ending._particleLose.Get()));
    EXPECT_TRUE(Shown(ending._sunburnEffect.Get()));
    // One win and one loss on the same day, so today's counts and the totals are all 1. The loss
    // above gave 0, 1, 0, 1, which shows that the test starts from empty records.
    EXPECT_EQ(ending._lblContent->Text(), EndingManger::ResultText(83.27f, 95, 1, 1, 1, 1));
    EXPECT_EQ(CommonDefine::GetGameEndTimes(), 2);
    EXPECT_THAT(GameEvents(), ::testing::IsSupersetOf({"Ending_UpdateResult_Lose", "Ending_UpdateResult_Win"}));
}

TEST_F(BattleScreens, AResultIsSavedInOneWrite) {
    // A kill between two writes would leave wins + losses apart from the battles finished.
    testing::TempFolder folder;
    // Puts a store backed by a file in place of the shared one for this test; the assertion below
    // makes sure that it really is persistent before its writes are counted.
    ScopedSharedStore store(KeyValueStore::Open(folder / "pawpath.db"));
    ASSERT_TRUE(store.Store().IsPersistent());
    for (const bool win : {true, false}) {
        // The counter belongs to the class and runs on, so only the difference counts. A result
        // changes the total, today's count and the count of finished battles, yet may add just one
        // commit.
        const auto before = KeyValueStore::CommittedWrites();
        Result(win);
        EXPECT_EQ(KeyValueStore::CommittedWrites(), before + 1) << (win ? "a win" : "a loss");
    }
    EXPECT_EQ(CommonDefine::GetWinTimes(), 1);
    EXPECT_EQ(CommonDefine::GetWinTodayTimes(), 1);
    EXPECT_EQ(CommonDefine::GetLoseTimes(), 1);
    EXPECT_EQ(CommonDefine::GetLoseTodayTimes(), 1);
    EXPECT_EQ(CommonDefine::GetGameEndTimes(), 2);
}

TEST_F(BattleScreens, EveryTwelfthBattleOffersTheRatePromptUntilThePlayerHasRated) {
    std::vector<int> offeredAt;
    for (int battle = 1; battle <= 36; ++battle) {
        // Battle 36 would be the next multiple of twelve after 24. With the flag cleared before
        // battle 25 it must pass without a prompt.
        if (battle == 25) CommonDefine::SetShouldRecommendRate(false);  // rated in the prompt
        Result(battle % 2 == 0);
        if (RatePromptShown()) {
            offeredAt.push_back(battle);
            // The prompt stays up until it is hidden. Without this, battle 13 would still find it
            // shown and be noted as another offer.
            CloseRatePrompt();
        }
    }
    EXPECT_EQ(offeredAt, (std::vector<int>{12, 24}));
}

// With no ad to show, Retry runs twice: once from the notification, once directly. Only the
// first starts the new battle, and nothing is left waiting.
TEST_F(BattleScreens, RetryWithoutAnAdStartsOneNewBattleAndLeavesNothingRegistered) {
    Result(true);
    // The reference turns false once the object it points to is destroyed, which is how the test
    // tells a freshly loaded GameScene from the old one of the same name.
    Ref<GameManager> before(&Battle());
    TapButton(Ending()._content.Get(), "Retry");
    // Checked before any frame runs, while the old result screen still exists: the handler has to
    // be gone by the end of the touch itself.
    EXPECT_FALSE(AdsvertMachine::CloseInterAds.Contains(&Ending(), &EndingManger::Retry));
    Frames(2);
    EXPECT_FALSE(before) << "the battle scene was loaded afresh";
    EXPECT_EQ(Active(), "GameScene");
    EXPECT_TRUE(Battle()._IsGameReady);
    EXPECT_FALSE(Battle().IsGameEnd);
    EXPECT_LT(Index("Ending_RetryTouched"), Index("Ads_Ending|Call_Show_")) << "the event first";
    // The order check above would also pass if the ad call were never sent, since Index then
    // returns the number of events. This line proves that it was.
    EXPECT_LT(Index("Ads_Ending|Call_Show_"), static_cast<long>(analytics.events.size()));
}

TEST_F(BattleScreens, RetryAndHomeWaitForTheirAdToClose) {
    Result(false);
    admob.interstitialReady = true;
    PassInterstitialTimeRule();
    Ref<GameManager> before(&Battle());
    TapButton(Ending()._content.Get(), "Retry");
    EXPECT_TRUE(Shown(Ending()._endingPanel.Get()));
    TapButton(Ending()._content.Get(), "Retry");  // a second touch while the ad shows
    Frames(5);
    EXPECT_TRUE(before) << "still on the result while the ad shows";
    // The second touch must not register the handler again, or closing the ad would run Retry
    // twice.
    EXPECT_EQ(AdsvertMachine::CloseInterAds.Count(), 1);
    // Closing the ad runs the waiting handler, and the scene changes within the next two frames.
    ads->CloseInterstitialAds();
    Frames(2);
    EXPECT_FALSE(before);
    EXPECT_EQ(Active(), "GameScene");

    // Ending() now finds the result screen of the new battle, so Home is tried on a scene that
    // Retry loaded.
    Result(true);
    admob.interstitialReady = true;
    PassInterstitialTimeRule();
    TapButton(Ending()._content.Get(), "Home");
    Frames(5);
    EXPECT_EQ(Active(), "GameScene");
    ads->CloseInterstitialAds();
    Frames(2);
    EXPECT_EQ(Active(), "Title");
    EXPECT_EQ(AdsvertMachine::CloseInterAds.Count(), 0);
}

TEST_F(BattleScreens, HomeWithoutAnAdGoesBackToTheTitle) {
    Result(true);
    TapButton(Ending()._content.Get(), "Home");
    Frames(2);
    EXPECT_EQ(Active(), "Title");
    const std::vector<std::string> events = GameEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "Ending_HomeTouched"), events.end());
}

TEST_F(BattleScreens, TheOtherButtonsSendTheirEvents) {
    BattleOutcome outcome;
    outcome.won = true;
    outcome.yourTime = 10;
    outcome.opponentTime = 12;
    // The margin and the shared line are made from this outcome, so it is set before the result is
    // shown: 12 - 10 gives "won by 2.0 s".
    Ending().SetOutcome(outcome);
    Result(true);
    EXPECT_EQ(Ending()._lblMargin->Text(), "won by 2.0 s");
    EXPECT_EQ(Ending()._lblRecords->Text(), "Today: 1W0L      Total: 1W0L");
    for (const char* button : {"Rate", "Share", "Recording"}) TapButton(Ending()._content.Get(), button);
    EXPECT_THAT(GameEvents(), ::testing::IsSupersetOf({"Ending_Rate", "Ending_Share", "Ending_PlayLastRecordingTouched"}));
    EXPECT_EQ(Active(), "GameScene");
    // Share hands the short line to the clipboard and says what happened.
    EXPECT_EQ(sdl::LastClipboardText(), "I won a Pawpath battle by 2.0 s (10.0 s to 12.0 s).");
    EXPECT_TRUE(Shown(&Ending()._lblNote->GetGameObject()));
    // Waits a little longer than the note's own time, so that a frame's rounding cannot leave it
    // on screen.
    Seconds(EndingManger::kNoteSeconds + 0.1f);
    EXPECT_FALSE(Shown(&Ending()._lblNote->GetGameObject()));
}

TEST_F(BattleScreens, TheChatFansOutItsIconsAndTwoQuickTouchesCloseItAgain) {
    EmotionManager& chat = Chat();
    GameObject& button = *chat._btnMessage;
    // The scene's fan opens leftwards along the row at the board's foot.
    ASSERT_TRUE(chat._fanAlongX);
    const auto along = [](const Ref<GameObject>& icon) { return icon->GetTransform().LocalPosition().x; };
    // Read while the fan is closed. All icons rest on this one spot, so the first icon's position
    // serves for the others too.
    const float home = along(chat._listEmotion[0]);
    const auto expectFannedOut = [&] {
        for (std::size_t i = 0; i < chat._listEmotion.size(); ++i) {
            EXPECT_TRUE(Shown(chat._listEmotion[i].Get()));
            // Icons stand 115 apart, counted from the resting place: the first at home - 115, the
            // third at home - 345.
            EXPECT_FLOAT_EQ(along(chat._listEmotion[i]), home - 115.0f * float(i + 1)) << "icon " << i + 1;
        }
    };
    const auto expectHome = [&] {
        for (const auto& icon : chat._listEmotion) {
            EXPECT_FALSE(Shown(icon.Get()));
            EXPECT_FLOAT_EQ(along(icon), home);
        }
    };
    for (const auto& icon : chat._listEmotion) EXPECT_FALSE(Shown(icon.Get()));
    TapButton(&button);
    // The flag tells what the next touch will do: false while the fan is open, true once a touch
    // would open it again.
    EXPECT_FALSE(chat._shouldShowContent);
    Seconds(0.3f);
    expectFannedOut();
    TapButton(&button);
    EXPECT_TRUE(chat._shouldShowContent);
    Seconds(0.3f);
    expectHome();

    // Open and at once closed: the closing sequence takes over from the opening moves.
    TapButton(&button);
    TapButton(&button);
    Seconds(0.3f);
    expectHome();

    // A chosen icon closes the fan with its message: the next opening fans out as far as the first.
    TapButton(&button);
    Seconds(0.3f);
    TapButton(chat._listEmotion[0].Get());
    EXPECT_TRUE(chat._shouldShowContent);
    // No time passes between the choice and this check: choosing an icon puts the fan home at
    // once, unlike the button, which is given 0.3 s.
    expectHome();
    // The button is hidden while the bubble shows and returns after 4.2 s, so 4.4 s is enough to
    // touch it again.
    Seconds(4.4f);
    ASSERT_TRUE(Shown(&button));
    TapButton(&button);
    Seconds(0.3f);
    expectFannedOut();
}

TEST_F(BattleScreens, AChosenIconSlidesInAsABubbleAndTheButtonIsBackAfterFourPointTwoSeconds) {
    EmotionManager& chat = Chat();
    TapButton(chat._btnMessage.Get());
    Seconds(0.3f);
    TapButton(chat._listEmotion[2].Get());
    UISprite& bubble = *chat._displayContent;
    EXPECT_TRUE(Shown(&bubble.GetGameObject()));
    EXPECT_EQ(bubble.SpriteName(), "boss");
    EXPECT_FALSE(Shown(chat._btnMessage.Get()));
    for (const auto& icon : chat._listEmotion) EXPECT_FALSE(Shown(icon.Get()));
    EXPECT_EQ(GameEvents().back(), "Emotion_Send_Boss");
    // The opponent gets the icon's number counted from 1, so list index 2 arrives as 3.
    EXPECT_EQ(rival->chatsFromYou, (std::vector<int>{3}));
    Seconds(0.35f);
    EXPECT_NEAR(bubble.GetTransform().LocalPosition().x, chat._startContentPosX, 0.01f);
    Seconds(3.75f);  // 4.1 s after the choice
    EXPECT_FALSE(Shown(chat._btnMessage.Get()));
    // 0.35 + 3.75 + 0.15 = 4.25 s after the choice, just past the 4.2 s at which the bubble goes
    // and the button returns.
    Seconds(0.15f);
    EXPECT_TRUE(Shown(chat._btnMessage.Get()));
    EXPECT_FALSE(Shown(&bubble.GetGameObject()));
}

TEST_F(BattleScreens, AnIconTheOpponentSendsShowsOnItsOwnBubble) {
    EmotionManager& chat = Chat();
    rival->chatToSend = 4;
    // A single frame is enough for the scene to pick up the rival's icon.
    Frames(1);
    UISprite& received = *chat._receivedContent;
    EXPECT_TRUE(Shown(&received.GetGameObject()));
    EXPECT_EQ(received.SpriteName(), "chat_iconbyebye");
    EXPECT_TRUE(Shown(chat._btnMessage.Get())) << "the player can still answer";
    EXPECT_FALSE(Shown(&chat._displayContent->GetGameObject()));
    Seconds(4.3f);
    EXPECT_FALSE(Shown(&received.GetGameObject()));
}

TEST_F(BattleScreens, TheBattleTileKeepsItsPatternAndStepsThroughItsFrames) {
    AnimalTile& tile = *Battle().TileAt({0, 0});
    for (const auto& [index, pattern] : std::vector<std::pair<int, std::string>>{
             {0, ""}, {7, ""}, {-1, ""}, {1, "Tile_Blue_{0:00}"}, {6, "Tile_Yellow_{0:00}"}, {3, "Tile_Orange_{0:00}"}}) {
        // Indexes 1 to 6 select a colour pattern. 0, 7 and -1 lie just outside and come first,
        // where the pattern has to be empty.
        tile.SetTileColor(index);
        EXPECT_EQ(tile._colorFormat, pattern) << index;
    }
    tile.SetHightLight(false);  // no routine running: only the border hides
    EXPECT_FALSE(tile._spriteBorder->ActiveSelf());
    EXPECT_FALSE(tile._frameByFrameCoroutine);

    tile.SetHightLight(true);
    EXPECT_TRUE(tile._spriteBorder->ActiveSelf());
    EXPECT_TRUE(tile._frameByFrameCoroutine);
    const std::string first = AnimalTile::FrameName(tile.AnimalIndex, 1);
    std::vector<std::string> seen;
    // Notes a name only when it changes, since one picture can last several frames. 27 names cover
    // all 25 pictures and the start of the second round; the limit of 120 frames ends the loop if
    // the animation stands still, and the size check then fails.
    for (int frame = 0; frame < 60 * 2 && seen.size() < 27; ++frame) {
        if (seen.empty() || seen.back() != tile.CurrentFrameName()) seen.push_back(tile.CurrentFrameName());
        Frames(1);
    }
    ASSERT_GE(seen.size(), 27u);
    EXPECT_EQ(seen[0], first);
    EXPECT_EQ(seen[24], AnimalTile::FrameName(tile.AnimalIndex, 25));
    EXPECT_EQ(seen[25], first) << "after frame 25 it starts again at 1";
    tile.SetHightLight(false);
    EXPECT_FALSE(tile._frameByFrameCoroutine);
    EXPECT_EQ(AnimalTile::FrameName(7, 3), "Animal_07_03 copy");
    EXPECT_EQ(AnimalTile::FrameName(36, 25), "Animal_36_25 copy");
}

// Reloading the scene in the middle of every timed handler: nothing of the old scene runs later.
TEST_F(BattleScreens, HandlersOfAGoneSceneNeverRun) {
    // The fan opening, then a bubble in its sequence.
    TapButton(Chat()._btnMessage.Get());
    // Each block here starts something timed, reloads in the middle, then waits past the moment
    // the old handler would have acted.
    Reload(false);
    Seconds(0.5f);
    TapButton(Chat()._btnMessage.Get());
    Seconds(0.3f);
    TapButton(Chat()._listEmotion[0].Get());
    Seconds(1.0f);
    Reload(false);
    Seconds(4.5f);
    EXPECT_TRUE(Shown(Chat()._btnMessage.Get()));
    EXPECT_FALSE(Shown(&Chat()._displayContent->GetGameObject()));

    // A tile's highlight routine, and a pair waiting to clear.
    TapCell(ConnectablePair().first);
    Reload(false);
    Seconds(0.5f);
    PlayPair();
    Reload(false);
    Seconds(0.5f);
    // The old battle's pair was still waiting to clear at the reload. The fresh board keeps its
    // full 8 tiles, so that clearing did not reach it.
    EXPECT_EQ(Battle().Match()->GetBoard().TileCount(), 8);

    // Retry's and Home's ad continuations.
    for (const char* button : {"Retry", "Home"}) {
        SCOPED_TRACE(button);
        Result(true);
        admob.interstitialReady = true;
        PassInterstitialTimeRule();
        TapButton(Ending()._content.Get(), button);
        Reload(false);
        // Taken after the reload and before the ad closes. For Retry the scene name would be
        // GameScene either way, so only this reference shows whether a second load happened.
        Ref<GameManager> fresh(&Battle());
        ads->CloseInterstitialAds();
        Frames(3);
        EXPECT_TRUE(fresh) << "the gone screen's continuation loaded nothing";
        EXPECT_EQ(Active(), "GameScene");
    }
}

// The chat on a stage of its own, without a battle controller.
class LoneChat : public ScreensTest {};

TEST_F(LoneChat, AChatPanelWithoutABattleStillWorksLocally) {
    EmotionManager* chat = nullptr;
    Play([&chat] {
        GameObject& root = GameObject::Create("UI");
        root.AddComponent<Widget>().Stretch();
        // The null stands where the battle would be passed, so a chosen icon has no opponent to go
        // to; the bubble, the event and the button's return must work all the same.
        chat = &BuildBattleChat(root, nullptr);
    });
    ASSERT_NE(chat, nullptr);
    Click(chat->GetGameObject(), "BtnChat");
    Frames(15);
    Click(chat->GetGameObject(), "Icon2");
    EXPECT_TRUE(Shown(&chat->_displayContent->GetGameObject()));
    EXPECT_FALSE(Shown(chat->_btnMessage.Get()));
    EXPECT_EQ(ScreenEvents().back(), "Emotion_Send_Sexy");
    // Turns 4.3 s into a count of frames, again just past the 4.2 s the button stays away.
    Frames(static_cast<int>(4.3f / kFrame));
    EXPECT_TRUE(Shown(chat->_btnMessage.Get()));
}

}  // namespace
}  // namespace pawpath::test
