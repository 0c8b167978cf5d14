// The application-wide and the scene-only singleton bases, on a real engine and real scene loads.
#include <gmock/gmock.h>

#include <latch>
#include <thread>
#include <vector>

#include "core/Singleton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Log.h"

namespace pawpath {

// Test types live in pawpath itself so that their type names read plainly in log lines.
class Jukebox : public Singleton<Jukebox> {};

// Counts its own Init calls, so a test can tell the held instance (1) from a duplicate that was
// passed over (0).
class Referee : public SceneSingleton<Referee> {
public:
    int inits = 0;

protected:
    void Init() override { ++inits; }
};

namespace test {
namespace {

// Kept in one place because the test counts exact matches; even the double space before the dash
// belongs to the expected text.
const char* const kTooMany =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene "
    "might fix it.";

// Registers small scenes that differ only in how many singletons they hold, and by which object
// names. The names matter: "Music" or "Board" means found in the scene, while "Jukebox" means a
// holder made on demand.
class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Register("Empty", [] {});
        SceneManager::Register("OneJukebox", [] { GameObject::Create("Music").AddComponent<Jukebox>(); });
        SceneManager::Register("TwoJukeboxes", [] {
            GameObject::Create("Music").AddComponent<Jukebox>();
            GameObject::Create("Radio").AddComponent<Jukebox>();
        });
        SceneManager::Register("OneReferee", [] { GameObject::Create("Board").AddComponent<Referee>(); });
        SceneManager::Register("TwoReferees", [] {
            GameObject::Create("Board").AddComponent<Referee>();
            GameObject::Create("Copy").AddComponent<Referee>();
        });
        // Each test starts in a scene with neither singleton, so whatever it finds comes from its
        // own loads and lookups.
        SceneManager::LoadScene("Empty");
    }

    Engine engine;
    Log::Capture log;
};

// The first lookup creates the holder; the scene load and the frame after it would expose one that
// was tied to the old scene.
TEST_F(SingletonTest, WithoutOneInTheSceneAHolderIsMadeThatSurvivesSceneLoads) {
    Jukebox* made = Jukebox::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().Name(), "Jukebox");
    EXPECT_TRUE(log.Contains(
        "[Singleton] An instance of Jukebox is needed in the scene, so 'Jukebox (GameObject)' was created with "
        "DontDestroyOnLoad."));

    SceneManager::LoadScene("Empty");
    engine.Step(0.016f);
    // Drops the creation message, so the empty log below speaks for the second lookup alone: it
    // returned the kept instance without creating or reporting anything.
    log.Clear();
    EXPECT_TRUE(made->IsAlive());
    EXPECT_EQ(Jukebox::Instance(), made);
    EXPECT_THAT(log.Lines(), ::testing::IsEmpty());
}

TEST_F(SingletonTest, OnePlacedInTheSceneIsFoundAndLoggedOnce) {
    SceneManager::LoadScene("OneJukebox");
    // Held through a Ref rather than a raw pointer because a Ref turns false once its object is
    // destroyed, which is checked after the next load.
    Ref<Jukebox> found = Jukebox::Instance();
    EXPECT_EQ(Jukebox::Instance(), found.Get());
    EXPECT_EQ(found->GetGameObject().Name(), "Music");
    EXPECT_EQ(log.Count("[Singleton] Using instance already created: Music"), 1);
    // The second lookup must be silent, so the one line counted above has to be the whole log.
    EXPECT_EQ(log.Lines().size(), 1u);

    // Found, not made: it goes with its scene, and the next lookup makes a holder.
    SceneManager::LoadScene("Empty");
    EXPECT_FALSE(found);
    EXPECT_EQ(Jukebox::Instance()->GetGameObject().Name(), "Jukebox");
}

// Destroying the instance has to clear the held pointer too; otherwise the next lookup would hand
// out a dead object instead of making a holder.
TEST_F(SingletonTest, DestroyingTheHeldOneIsLoggedAndTheNextLookupStartsAgain) {
    SceneManager::LoadScene("OneJukebox");
    Ref<Jukebox> first = Jukebox::Instance();
    GameObject::DestroyImmediate(&first->GetGameObject());
    EXPECT_TRUE(log.Contains("Destroyed singleton: Music"));
    EXPECT_FALSE(first);

    Jukebox* next = Jukebox::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->IsAlive());
    EXPECT_EQ(next->GetGameObject().Name(), "Jukebox");
}

// The scene creates "Music" before "Radio", and the lookup is expected to settle on the former
// while it reports the surplus.
TEST_F(SingletonTest, TwoInTheSceneAreReportedAndTheFirstIsUsed) {
    SceneManager::LoadScene("TwoJukeboxes");
    Jukebox* held = Jukebox::Instance();
    EXPECT_EQ(held->GetGameObject().Name(), "Music");
    EXPECT_EQ(log.Count(kTooMany), 1);
    EXPECT_EQ(CountObjectsOfType<Jukebox>(), 2);  // the other one stays alive
}

TEST_F(SingletonTest, LookupsFromManyThreadsMakeOneHolder) {
    // One slot per thread, so the threads write without sharing an element and need no lock of
    // their own.
    std::vector<Jukebox*> seen(8, nullptr);
    std::latch ready(static_cast<std::ptrdiff_t>(seen.size()));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] {
            ready.arrive_and_wait();  // all at once, so an unserialised lookup would race
            seen[i] = Jukebox::Instance();
        });
    for (auto& t : threads) t.join();
    // Equal pointers show that the threads agreed; the count after it shows that no extra holder
    // was made and then dropped.
    for (Jukebox* j : seen) EXPECT_EQ(j, seen.front());
    EXPECT_EQ(CountObjectsOfType<Jukebox>(), 1);
}

// Both referees awake during the load: "Board" comes first, is held and gets its Init, then "Copy"
// finds the place taken and logs the error.
TEST_F(SingletonTest, TheFirstSceneSingletonToAwakeIsHeldAndInitialisedOnce) {
    SceneManager::LoadScene("TwoReferees");
    EXPECT_EQ(log.Count("Referee is duplicated"), 1);
    EXPECT_TRUE(log.ContainsError("Referee is duplicated"));
    Referee* held = Referee::Instance();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetGameObject().Name(), "Board");
    EXPECT_EQ(held->inits, 1);
    // Init already ran during the load, so these two calls must leave the count at 1.
    held->InitIfNeeded();
    held->InitIfNeeded();
    EXPECT_EQ(held->inits, 1);
    EXPECT_EQ(GameObject::Find("Copy")->GetComponent<Referee>()->inits, 0);  // the duplicate keeps running
}

// Unlike the application-wide base, the scene-only one makes no holder: it logs an error and
// returns null, so callers have to expect null.
TEST_F(SingletonTest, ASceneWithoutTheSceneSingletonYieldsNothing) {
    EXPECT_EQ(Referee::Instance(), nullptr);
    EXPECT_TRUE(log.ContainsError("Referee is nothing"));
}

// The same scene is loaded twice. The old referee must give up its place before the new one
// awakes, or the newcomer would be reported as a duplicate and miss its Init.
TEST_F(SingletonTest, TheNextScenesSceneSingletonTakesThePlaceOfTheLast) {
    SceneManager::LoadScene("OneReferee");
    Ref<Referee> first = Referee::Instance();
    SceneManager::LoadScene("OneReferee");
    EXPECT_FALSE(first);
    Referee* second = Referee::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->inits, 1);
    EXPECT_FALSE(log.Contains("Referee is duplicated"));
}

}  // namespace
}  // namespace test
}  // namespace pawpath
