#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "core/CommonDefine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "scenes/TitleScene.h"
#include "screens/BackKey.h"
#include "screens/TitleManager.h"

namespace pawpath::testing {
namespace {

// The real title scene; the board and battle scenes are stand-ins that note what they start with.
class TitleScreen : public HeadlessGame {
protected:
    // The saved level and score as they stood when the board scene was built.
    struct Start {
        int level, score;
    };

    TitleScreen() {
        SceneManager::Register("Title", [] { BuildTitleScene(); });
        // Reading the saved values inside the builder shows what the title had written before the
        // load: a reset done too late would be noted with the old level and score.
        SceneManager::Register("GameOffline", [this] {
            boardStarts.push_back({CommonDefine::CurrentLevel(), CommonDefine::CurrentScore()});
        });
    }
    // Called only by tests that need a battle to start; without it "GameScene" stays unregistered,
    // which the missing-scene test relies on.
    void WithBattleScene() {
        SceneManager::Register("GameScene", [this] { battleRooms.push_back(CommonDefine::GetFriendRoomName()); });
    }
    // May be called several times in a test. Each call points title at the manager found after the
    // load, so later checks look at the newly opened screen.
    TitleManager& OpenTitle() {
        SceneManager::LoadScene("Title");
        Frame();
        title = FindObjectOfType<TitleManager>();
        EXPECT_NE(title, nullptr);
        return *title;
    }
    template <class W = Button>
    W& Find(const char* name) {
        GameObject* object = GameObject::Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<W>();
    }
    // Press and release on the control, as the events of one frame.
    std::vector<sdl::InputEvent> TapEvents(const char* name) {
        // Looked up as a Widget, not a Button, since input fields are tapped through here too. The
        // position is taken now, so the control must exist before the frame that gets the events.
        const Vec2 p = Find<Widget>(name).CanvasBounds().Center();
        return {At(sdl::InputType::PointerDown, p), At(sdl::InputType::PointerUp, p)};
    }
    void TapOn(const char* name) { Frame(TapEvents(name)); }
    // Focus the field, clear it the way a player would, type, and end with `finish`.
    void TypeInto(const char* field, const std::string& text) {
        // The tap gives the field the focus that the keys need. Nothing here submits the text: the
        // caller follows with Enter or a button.
        TapOn(field);
        // 24 deletions are more than the 16 characters the name field keeps, so the old text is
        // gone before the new text arrives in the same frame.
        std::vector<sdl::InputEvent> keys(24, Key(sdl::EditKey::Backspace));
        keys.push_back(Typed(text));
        Frame(keys);
    }
    // False for an object that is not found as well as for one that is hidden, be it by itself or
    // by a parent.
    bool Shown(const char* name) {
        GameObject* object = GameObject::Find(name);
        return object && object->ActiveInHierarchy();
    }

    TitleManager* title = nullptr;
    std::vector<Start> boardStarts;
    std::vector<std::string> battleRooms;
};

TEST_F(TitleScreen, OpensWithTheSavedLevelAndNameAndNoPopup) {
    CommonDefine::CurrentLevel(12);
    CommonDefine::SetPlayerName("Mia");
    OpenTitle();
    EXPECT_EQ(title->_LabelLevel->Text(), "Lv 12");
    EXPECT_EQ(title->_inputName->Text(), "Mia");
    EXPECT_FALSE(title->_popupInternet->ActiveSelf());
    EXPECT_FALSE(title->_friendBattlePanel->ActiveSelf());
    EXPECT_TRUE(title->_canTouch);
    EXPECT_TRUE(analytics.events.empty());
}

// One guard is shared by the three starts: the first touch takes it, and the other two must start
// nothing even though their events come in the same frame.
TEST_F(TitleScreen, OnlyTheFirstOfTheThreeStartsRuns) {
    struct Case {
        const char* first;
        int savedLevel;  // at level 1 "From level 1" has nothing to ask
        std::vector<std::string> events;
        std::vector<int> boardLevels;  // the level each board start saw
        int battles;
        int levelAfter, scoreAfter;
    };
    // "Title_StartNormalGame" is in all three rows because the battle button is tapped in each:
    // its event is sent even when its start is refused, as the 0 battles in the first two rows
    // show. A refused single-player start sends nothing. Only the second row changes the save,
    // from score 300 to 0.
    const Case cases[] = {
        {"BtnSinglePlay", 7, {"Title_SinglePlay", "Title_StartNormalGame"}, {7}, 0, 7, 300},
        {"BtnPlayFromBegin", 1, {"Title_PlayFromBegin", "Title_StartNormalGame"}, {1}, 0, 1, 0},
        {"BtnNormalBattle", 7, {"Title_StartNormalGame"}, {}, 1, 7, 300},
    };
    WithBattleScene();
    for (const auto& c : cases) {
        CommonDefine::CurrentLevel(c.savedLevel);
        CommonDefine::CurrentScore(300);
        analytics.events.clear();
        boardStarts.clear();
        battleRooms.clear();
        OpenTitle();
        // Every start touched in the same frame, the first one first (a drumming finger).
        std::vector<sdl::InputEvent> taps = TapEvents(c.first);
        // Adds the other two starts behind the first, which makes six pointer events for one
        // frame.
        for (const char* other : {"BtnSinglePlay", "BtnPlayFromBegin", "BtnNormalBattle"}) {
            if (std::string(other) == c.first) continue;
            for (auto& e : TapEvents(other)) taps.push_back(e);
        }
        Frame(taps);
        EXPECT_EQ(analytics.events, c.events) << c.first;
        std::vector<int> levels;
        for (const Start& s : boardStarts) levels.push_back(s.level);
        EXPECT_EQ(levels, c.boardLevels) << c.first;
        EXPECT_EQ(static_cast<int>(battleRooms.size()), c.battles) << c.first;
        EXPECT_EQ(CommonDefine::CurrentLevel(), c.levelAfter) << c.first;
        EXPECT_EQ(CommonDefine::CurrentScore(), c.scoreAfter) << c.first;
    }
}

// The question must change nothing by itself: level, score, events and scenes stay untouched until
// the yes.
TEST_F(TitleScreen, FromLevelOneAsksBeforeItThrowsAwayASavedLevel) {
    CommonDefine::CurrentLevel(30);
    CommonDefine::CurrentScore(7000);
    OpenTitle();
    EXPECT_FALSE(Shown("PopupFromBegin"));
    TapOn("BtnPlayFromBegin");
    ASSERT_TRUE(Shown("PopupFromBegin"));
    EXPECT_EQ(title->_lblFromBeginText->Text(), "Your level 30 and score 7000\nwill be lost.");
    EXPECT_TRUE(boardStarts.empty());
    EXPECT_TRUE(analytics.events.empty());

    TapOn("BtnFromBeginNo");
    EXPECT_FALSE(Shown("PopupFromBegin"));
    EXPECT_TRUE(boardStarts.empty());
    EXPECT_EQ(CommonDefine::CurrentLevel(), 30);
    EXPECT_EQ(CommonDefine::CurrentScore(), 7000);
    EXPECT_TRUE(title->_canTouch) << "a no leaves every start open";

    // Asking again after a no proves that the refusal did not use up the start. The yes then
    // resets to level 1 and score 0 before the board loads.
    TapOn("BtnPlayFromBegin");
    TapOn("BtnFromBeginYes");
    ASSERT_EQ(boardStarts.size(), 1u);
    EXPECT_EQ(boardStarts[0].level, 1);
    EXPECT_EQ(boardStarts[0].score, 0);
    EXPECT_EQ(analytics.events, std::vector<std::string>{"Title_PlayFromBegin"});
}

// At level 1 the board starts without a question, yet the score of 800 is still reset to 0.
TEST_F(TitleScreen, PlayFromBeginResetsThenALaterSinglePlayContinues) {
    CommonDefine::CurrentLevel(1);
    CommonDefine::CurrentScore(800);
    OpenTitle();
    TapOn("BtnPlayFromBegin");
    ASSERT_EQ(boardStarts.size(), 1u);
    EXPECT_EQ(boardStarts[0].level, 1);
    EXPECT_EQ(boardStarts[0].score, 0);

    CommonDefine::CurrentLevel(2);  // what clearing level 1 saves
    CommonDefine::CurrentScore(120);
    OpenTitle();
    EXPECT_EQ(title->_LabelLevel->Text(), "Lv 2");
    TapOn("BtnSinglePlay");
    ASSERT_EQ(boardStarts.size(), 2u);
    EXPECT_EQ(boardStarts[1].level, 2);
    EXPECT_EQ(boardStarts[1].score, 120);
    EXPECT_EQ(EffectsPlaying(), 0) << "the two single-player starts make no sound of their own";
}

// The failed battle start must give the guard back, or the tap on single play at the end would be
// ignored and no board would start.
TEST_F(TitleScreen, AMissingBattleSceneIsLoggedAndTheTitleStaysUsable) {
    OpenTitle();
    Log::Capture log;
    TapOn("BtnNormalBattle");
    EXPECT_TRUE(log.ContainsError("Scene \"GameScene\" is not registered; the current scene keeps running"));
    EXPECT_EQ(EffectsPlaying(), 1);
    Frame();
    ASSERT_NE(FindObjectOfType<TitleManager>(), nullptr) << "still on the title";
    TapOn("BtnSinglePlay");
    EXPECT_EQ(boardStarts.size(), 1u);
}

// The rows build on each other: the second and third expect "Bob" because the first one saved it,
// so their order matters. Of the 20 letters the first 16 are kept, and "../../etc/passwd" is
// exactly 16 long, so it passes uncut.
TEST_F(TitleScreen, PlayerNameIsSavedAsTypedWithoutSymbolCodes) {
    struct Case {
        std::string typed;
        std::string saved;  // what the store holds afterwards
        bool event;
    };
    const std::string longName = "ABCDEFGHIJKLMNOPQRST";
    const Case cases[] = {
        {"Bob", "Bob", true},
        {"", "Bob", false},             // empty: kept as it was
        {"[ff0000][-]", "Bob", false},  // only symbol codes
        {"[b]Ann[/b]", "Ann", true},
        {longName, longName.substr(0, 16), true},
        {"Zo\xc3\xab \xf0\x9f\x90\xb1", "Zo\xc3\xab ", true},  // the cat, which the font cannot draw, is refused
        {"x'); DROP TABLE", "x'); DROP TABLE", true},  // stored as text; the store stays whole
        {"../../etc/passwd", "../../etc/passwd", true},
    };
    CommonDefine::CurrentLevel(5);
    OpenTitle();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        analytics.events.clear();
        TypeInto("InputName", c.typed);
        // Enter submits; the confirm button does the same.
        if (i % 2 == 0) Frame({Key(sdl::EditKey::Enter)});
        else TapOn("BtnNameOK");
        EXPECT_EQ(CommonDefine::GetPlayerName(), c.saved) << c.typed;
        EXPECT_EQ(analytics.events, c.event ? std::vector<std::string>{"Title_EnterPlayerName"}
                                             : std::vector<std::string>{})
            << c.typed;
    }
    EXPECT_EQ(CommonDefine::CurrentLevel(), 5);
    // Read straight from the store under its key, so the name is known to be stored there; it is
    // the one from the last row.
    EXPECT_EQ(store.Store().ReadString(CommonDefine::Key_Player_Name, ""), "../../etc/passwd");
}

// Cancelling drops the typed text and leaves the saved room alone; only confirming saves a room
// and starts the battle.
TEST_F(TitleScreen, FriendRoomPanelConfirmsOrCancels) {
    WithBattleScene();
    CommonDefine::SetFriendRoomName("old room");
    OpenTitle();
    TapOn("BtnFriendBattle");
    EXPECT_TRUE(Shown("FriendBattlePanel"));
    EXPECT_EQ(EffectsPlaying(), 1);
    TypeInto("InputRoomField", "[i]Den[/i] 42");
    TapOn("BtnCancelRoom");
    EXPECT_FALSE(Shown("FriendBattlePanel"));
    EXPECT_EQ(title->_inputRoomField->Text(), "");
    EXPECT_EQ(CommonDefine::GetFriendRoomName(), "old room");
    EXPECT_TRUE(battleRooms.empty());

    TapOn("BtnFriendBattle");
    TypeInto("InputRoomField", "[i]Den[/i] 42");
    TapOn("BtnEnterRoom");
    // The chosen word gets a secret of four digits; the friend's name with its secret stays.
    ASSERT_EQ(battleRooms.size(), 1u);
    // Only the shape of the digits is checked. "[i]Den[/i] 42" loses its symbol codes and becomes
    // "Den 42", then gains a hyphen and four digits.
    EXPECT_TRUE(std::regex_match(battleRooms[0], std::regex("Den 42-[0-9]{4}"))) << battleRooms[0];
    OpenTitle();
    TapOn("BtnFriendBattle");
    // This name already ends in a hyphen and four digits, so it must arrive unchanged, without a
    // second secret.
    TypeInto("InputRoomField", "Den 42-0815");
    TapOn("BtnEnterRoom");
    EXPECT_EQ(battleRooms.back(), "Den 42-0815");
    EXPECT_EQ(analytics.events,
              (std::vector<std::string>{"Title_CancelEnterRoomName", "Title_FriendBattle", "Title_FriendBattle"}));
}

TEST_F(TitleScreen, EnterInTheRoomFieldConfirmsAndNeedsNoFreshTitle) {
    WithBattleScene();
    OpenTitle();
    TapOn("BtnNormalBattle");  // the normal battle took the guard...
    ASSERT_EQ(battleRooms, std::vector<std::string>{""});
    OpenTitle();
    // Sets the guard by hand as if a start had taken it; a room confirmation that checked it would
    // leave battleRooms with one entry.
    title->_canTouch = false;  // ...and the room confirmation is not guarded by it
    TapOn("BtnFriendBattle");
    TypeInto("InputRoomField", "Lobby-1234");
    Frame({Key(sdl::EditKey::Enter)});
    EXPECT_EQ(battleRooms, (std::vector<std::string>{"", "Lobby-1234"}));
}

TEST_F(TitleScreen, InternetPopupClosesWithItsButton) {
    OpenTitle();
    // Switched on directly, so the test covers the closing only: one event and one sound.
    title->_popupInternet->SetActive(true);
    Frame();
    TapOn("BtnClose");
    EXPECT_FALSE(Shown("PopupInternet"));
    EXPECT_EQ(analytics.events, std::vector<std::string>{"Title_ClosePopupInternet"});
    EXPECT_EQ(EffectsPlaying(), 1);
}

// The back key closes the popup on top as its own control does, one a press; with none open it
// quits the game.
TEST_F(TitleScreen, TheBackKeyClosesThePopupOnTopAndThenQuits) {
    CommonDefine::CurrentLevel(5);
    OpenTitle();
    // PressBack only reports the outcome, so the test can go on using the title after a Quit.
    EXPECT_EQ(PressBack(), BackOutcome::Quit);
    TapOn("BtnFriendBattle");
    // Two popups are now open at once. The first press may close only the internet popup and must
    // leave the friend panel for the second.
    title->_popupInternet->SetActive(true);
    Frame();
    EXPECT_EQ(PressBack(), BackOutcome::WentBack);
    EXPECT_FALSE(Shown("PopupInternet"));
    EXPECT_TRUE(Shown("FriendBattlePanel"));
    EXPECT_EQ(PressBack(), BackOutcome::WentBack);
    EXPECT_FALSE(Shown("FriendBattlePanel"));
    TapOn("BtnPlayFromBegin");
    ASSERT_TRUE(Shown("PopupFromBegin"));
    EXPECT_EQ(PressBack(), BackOutcome::WentBack);
    EXPECT_FALSE(Shown("PopupFromBegin"));
    EXPECT_EQ(CommonDefine::CurrentLevel(), 5) << "going back throws nothing away";
    EXPECT_EQ(PressBack(), BackOutcome::Quit);
    EXPECT_TRUE(boardStarts.empty());
    // Going back sends the same events as the popups' own controls; leaving the "from level 1"
    // question sends none.
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"Title_ClosePopupInternet", "Title_CancelEnterRoomName"}));
}

TEST_F(TitleScreen, OpeningResetsTheDailyBattleCountsOnANewDayOfTheYear) {
    struct Case {
        int storedDay;  // -1: never
        int year, month, day;
        bool reset;
    };
    // The stored number is compared for being different, not smaller: 14 March is 31 + 28 + 14 =
    // 73 and 15 March is 74, so the counts reset, and 1 January resets too although 1 is below
    // 365.
    const Case cases[] = {
        {-1, 2025, 3, 14, true},   // the first visit ever
        {73, 2025, 3, 14, false},  // 14 March is day 73
        {73, 2025, 3, 15, true},
        {73, 2026, 3, 14, false},  // a year later on the same day number
        {365, 2026, 1, 1, true},   // over the new year
    };
    for (const auto& c : cases) {
        // The fake clock has to be in place before the title opens, as the reset is decided then,
        // and it must still be there when today is read below.
        FakeClock clock = FakeClock::AtLocal(c.year, c.month, c.day);
        CommonDefine::SetLatestPlayDate(c.storedDay);
        // Both counts start above zero so that a reset can be told from counts left alone.
        CommonDefine::SetWinTodayTimes(4);
        CommonDefine::SetLoseTodayTimes(2);
        OpenTitle();
        const int today = Clock::DayOfYear();
        EXPECT_EQ(CommonDefine::GetWinTodayTimes(), c.reset ? 0 : 4) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(CommonDefine::GetLoseTodayTimes(), c.reset ? 0 : 2);
        EXPECT_EQ(CommonDefine::LatestPlayDate(), c.reset ? today : c.storedDay);
    }
}

}  // namespace
}  // namespace pawpath::testing
