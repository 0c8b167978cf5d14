/*
 * Plays one trip through the game with simulated taps: title, board, pause popup and back to the
 * title. Saved level and score are written before the title loads, so the labels on both screens
 * can be checked against known values. The sound switch is flipped on the board and read again on
 * the title, which shows that the setting outlives the scene change.
 */
#include <gtest/gtest.h>

#include <string>

#include "HeadlessGame.h"
#include "board/GameManagerOffline.h"
#include "board/levels/LevelTableLoader.h"
#include "core/CommonDefine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/sdl/ResourcePath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "scenes/Scenes.h"
#include "screens/TitleManager.h"

namespace pawpath::testing {
namespace {

// The game's own scenes over its own level table.
class TitleRoundTrip : public HeadlessGame {
protected:
    // The scenes need the table, so it is loaded first. A constructor cannot hold a fatal
    // assertion, hence EXPECT here.
    TitleRoundTrip() {
        LevelTableLoad levels = LoadLevelTable(sdl::ResourcesFolder().parent_path() / "levels.json");
        EXPECT_TRUE(levels.Ok()) << levels.error;
        RegisterScenes(levels.table);
    }
    // A missing object fails the test by name and leaves just this helper; the caller goes on with
    // its next line.
    void TapOn(const char* name) {
        GameObject* object = GameObject::Find(name);
        ASSERT_NE(object, nullptr) << name;
        Tap(*object->GetComponent<Widget>());
    }
};

TEST_F(TitleRoundTrip, SinglePlayOpensTheBoardAtTheSavedLevelAndThePauseMenuLeadsBack) {
    CommonDefine::CurrentLevel(4);
    CommonDefine::CurrentScore(250);
    SceneManager::LoadScene("Title");
    Frame();
    TapOn("BtnSinglePlay");
    Steps(2);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "GameOffline");
    GameManagerOffline* board = GameManagerOffline::Instance();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->_lblCurrentLevel->Text(), "04");

    // The switches on the pause popup: sound off from inside the level.
    if (GameObject* tap = GameObject::Find("TapToStart")) Tap(*tap->GetComponent<Widget>());
    TapOn("BtnPause");
    ASSERT_TRUE(Sound().musicSource->IsPaused()) << "the level's music, paused";
    TapOn("Btn_SoundOn");
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(store.Store().ReadInt(CommonDefine::Key_Sound, -1), 0);
    EXPECT_FALSE(Sound().musicSource->IsPaused() || MusicPlaying()) << "stopped, not just paused";
    ASSERT_NE(GameObject::Find("Btn_SoundOff"), nullptr) << "the switch-on button shows instead";

    TapOn("Home");
    Steps(2);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Title");
    const TitleManager* title = FindObjectOfType<TitleManager>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->_LabelLevel->Text(), "Lv 4");
    EXPECT_NE(GameObject::Find("Btn_SoundOff"), nullptr) << "the title shows the switch as it was left";
    EXPECT_EQ(GameObject::Find("Btn_SoundOn"), nullptr);
}

}  // namespace
}  // namespace pawpath::testing
