// The title's practice bot chooser: the choice goes to the store, the chooser marks it, and the
// next practice battle started from the title plays against that bot.
#include "BattleFixture.h"
#include "core/CommonDefine.h"
#include "platform/engine/SceneManager.h"
#include "scenes/BotStrengthChooser.h"
#include "screens/SceneName.h"

namespace pawpath::test {
namespace {

class BotChoice : public BattleTest {
protected:
    BotChoice() { practiceBot = true; }

    static std::string Opponent(GameManager& battle) {
        return battle.Opponent() ? battle.Opponent()->Name() : std::string("(none)");
    }

    BotStrengthChooser& OpenTitle() {
        SceneManager::LoadScene(SceneName::TITLE);
        Frames(2);
        BotStrengthChooser* chooser = FindObjectOfType<BotStrengthChooser>();
        EXPECT_NE(chooser, nullptr);
        return *chooser;
    }
    // Battle from the title, to the new battle's first turn.
    GameManager& BattleFromTheTitle() {
        TapButton(GameObject::Find("UI Root"), "BtnNormalBattle");
        for (int i = 0; i < 600 && !FindObjectOfType<GameManager>(); ++i) Frames(1);
        EXPECT_NE(FindObjectOfType<GameManager>(), nullptr) << "the battle opened";
        for (int i = 0; i < 600 && FindObjectOfType<GameManager>() && !Battle().Opponent(); ++i) Frames(1);
        return Battle();
    }
};

TEST_F(BotChoice, AChoiceIsStoredMarkedAndPlayedInTheNextPracticeBattle) {
    StartBattle();
    EXPECT_EQ(Opponent(Battle()), "Pawbot") << "the middle bot by default";

    BotStrengthChooser& chooser = OpenTitle();
    EXPECT_EQ(chooser.Marked(), 1);
    TapButton(GameObject::Find("UI Root"), "BotStrength/BtnBotHard");
    EXPECT_EQ(CommonDefine::GetBotStrength(), 2);
    EXPECT_EQ(chooser.Marked(), 2);
    GameManager& hard = BattleFromTheTitle();
    EXPECT_EQ(Opponent(hard), "Pawbot X");

    // The title shows the stored choice again, and a new one replaces it.
    BotStrengthChooser& again = OpenTitle();
    EXPECT_EQ(again.Marked(), 2) << "the chooser starts from the store";
    TapButton(GameObject::Find("UI Root"), "BotStrength/BtnBotEasy");
    EXPECT_EQ(CommonDefine::GetBotStrength(), 0);
    EXPECT_EQ(again.Marked(), 0);
    EXPECT_EQ(Opponent(BattleFromTheTitle()), "Pawbot Jr");
}

TEST_F(BotChoice, AStrengthOutsideTheStoresRangeMarksTheMiddleBot) {
    StartBattle();
    CommonDefine::SetBotStrength(7);
    EXPECT_EQ(OpenTitle().Marked(), 1);
}

}  // namespace
}  // namespace pawpath::test
