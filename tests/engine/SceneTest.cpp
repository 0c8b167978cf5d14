/*
 * Tests switching between registered scenes, each of which is a name with a function that builds
 * its objects. A direct load happens at once outside a frame and at the end of the frame when
 * asked for inside one, while a background load takes several frames with the old scene still
 * running. Recorders in both scenes show the order of teardown and building.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Log.h"

namespace pawpath::testing {
namespace {

class Scenes : public EngineTest {
protected:
    // The builders run on each load and write to this fixture's journal, so they must not be
    // called after the fixture is gone.
    void SetUp() override {
        SceneManager::Register("Title", [this] { GameObject::Create("title").AddComponent<Recorder>(j, "title"); });
        SceneManager::Register("Board", [this] { GameObject::Create("board").AddComponent<Recorder>(j, "board"); });
    }
};

// Asks for a scene from its Update, once.
class Loader : public Component {
public:
    explicit Loader(std::string scene) : scene_(std::move(scene)) {}

protected:
    void Update() override {
        // The exchange hands over the name and leaves scene_ empty, so later Updates ask for
        // nothing.
        if (!scene_.empty()) SceneManager::LoadScene(std::exchange(scene_, ""));
    }

private:
    std::string scene_;
};

TEST_F(Scenes, DirectLoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    SceneManager::LoadScene("Title");  // outside a frame: at once
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Title");
    GameObject& keeper = GameObject::Create("keeper");
    GameObject::DontDestroyOnLoad(keeper);
    GameObject& keeperChild = GameObject::Create("child", &keeper);
    GameObject::Find("title")->AddComponent<Loader>("Board");
    Ref<GameObject> title(GameObject::Find("title"));
    j.clear();
    Steps(1);  // the title asks for the board in its first Update
    // The title finishes its frame, LateUpdate included, and is torn down before the board is
    // built. The board wakes in this step but has no Start yet.
    EXPECT_EQ(j, (Journal{"title.Start", "title.Update", "title.LateUpdate", "title.OnDisable", "title.OnDestroy", "board.Awake",
                          "board.OnEnable"}));
    EXPECT_FALSE(title);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Board");
    EXPECT_EQ(GameObject::Find("keeper"), &keeper);
    EXPECT_EQ(GameObject::Find("child"), &keeperChild);
    // Only the keeper was marked; its child survives through its parent.
    EXPECT_TRUE(keeperChild.SurvivesSceneLoad());
}

TEST_F(Scenes, UnknownSceneLogsAnErrorAndTheSceneKeepsRunning) {
    SceneManager::LoadScene("Title");
    Log::Capture log;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    // A failed background load still returns an object, already done and failed, so callers can
    // wait on it in the usual way.
    auto load = SceneManager::LoadSceneAsync("Nowhere");
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Failed());
    Steps(5);
    // One error comes from the direct load and one from the background load.
    EXPECT_EQ(log.Count("Scene \"Nowhere\" is not registered; the current scene keeps running"), 2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Title");
    EXPECT_NE(GameObject::Find("title"), nullptr);
}

TEST_F(Scenes, BackgroundLoadCompletesAfterAFewFramesWhileTheOldSceneRuns) {
    SceneManager::LoadScene("Title");
    auto load = SceneManager::LoadSceneAsync("Board");
    // Starts below any real progress, so a first reading of 0 counts as growth.
    float lastProgress = -1;
    int frames = 0;
    // The limit of 100 frames makes a load that never completes fail the test instead of hanging
    // it.
    while (!load->IsDone() && frames < 100) {
        EXPECT_NE(GameObject::Find("title"), nullptr);
        EXPECT_GT(load->Progress(), lastProgress);
        lastProgress = load->Progress();
        Steps(1);
        ++frames;
    }
    EXPECT_EQ(frames, SceneManagerState::kBackgroundFrames);
    EXPECT_FALSE(load->Failed());
    EXPECT_FLOAT_EQ(load->Progress(), 1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Board");
    EXPECT_EQ(GameObject::Find("title"), nullptr);
    EXPECT_NE(GameObject::Find("board"), nullptr);
}

}  // namespace
}  // namespace pawpath::testing
