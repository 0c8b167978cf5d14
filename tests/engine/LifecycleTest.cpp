/*
 * Runs the engine frame by frame and compares the journal that Recorder components write with the
 * callback order expected of it. The tests build objects, clear the journal to drop the setup
 * calls, step some frames and compare the whole list, so an extra or repeated callback fails as
 * surely as a missing one. Small helper components act from inside Update or Awake, where the
 * engine is in the middle of its own work.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/services/Log.h"

namespace pawpath::testing {
namespace {

using Lifecycle = EngineTest;

TEST_F(Lifecycle, RunsAwakeEnableStartUpdateDisableDestroyInOrder) {
    GameObject& o = GameObject::Create("o");
    o.AddComponent<Recorder>(j);
    // Awake and OnEnable run inside AddComponent, before any frame; Start waits for the first
    // step.
    EXPECT_EQ(j, (Journal{"Awake", "OnEnable"}));
    Steps(2);
    EXPECT_EQ(j, (Journal{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "Update", "LateUpdate"}));
    j.clear();
    o.SetActive(false);
    // This frame adds nothing to the journal, which shows that a hidden object gets no Update.
    Steps(1);
    o.SetActive(true);
    EXPECT_EQ(j, (Journal{"OnDisable", "OnEnable"}));
    j.clear();
    Ref<GameObject> ref(&o);
    GameObject::Destroy(&o);
    EXPECT_TRUE(ref) << "destroy waits for the end of the frame";
    Steps(1);
    // Start is missing here and Awake was missing above: neither runs again after the object is
    // hidden and shown.
    EXPECT_EQ(j, (Journal{"Update", "LateUpdate", "OnDisable", "OnDestroy"}));
    EXPECT_FALSE(ref);
}

// Destroys another object from its Update.
class Destroyer : public Component {
public:
    // Holds a raw pointer, so the test steps one frame, in which the victim still exists when
    // Update uses it.
    explicit Destroyer(GameObject* victim) : victim_(victim) {}
    GameObject* victim_;

protected:
    void Update() override { GameObject::Destroy(victim_); }
};

// The victim was made first, so it has had its Update when the killer runs. Its LateUpdate still
// follows, and the teardown callbacks come at the end of the same step, leaving the killer as the
// one object counted.
TEST_F(Lifecycle, DestroyDuringAFrameLetsTheVictimFinishThatFrame) {
    GameObject& victim = GameObject::Create("victim");
    victim.AddComponent<Recorder>(j);
    GameObject::Create("killer").AddComponent<Destroyer>(&victim);
    Ref<GameObject> ref(&victim);
    j.clear();
    Steps(1);
    EXPECT_EQ(j, (Journal{"Start", "Update", "LateUpdate", "OnDisable", "OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.ObjectCount(), 1);
}

// The order is that in which components were added, not objects: a is made before b, yet b1 leads.
// The phases do not mix either, so b2 has started before b1 gets its first Update.
TEST_F(Lifecycle, StartsAndUpdatesFollowCreationOrder) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    b.AddComponent<Recorder>(j, "b1");
    a.AddComponent<Recorder>(j, "a1");
    b.AddComponent<Recorder>(j, "b2");
    j.clear();
    Steps(1);
    EXPECT_EQ(j, (Journal{"b1.Start", "a1.Start", "b2.Start", "b1.Update", "a1.Update", "b2.Update", "b1.LateUpdate",
                          "a1.LateUpdate", "b2.LateUpdate"}));
}

class Spawner : public Component {
public:
    explicit Spawner(Journal& j) : j_(&j) {}
    Journal* j_;

protected:
    void Update() override {
        if (done_) return;
        // Without this latch the second step would make another child and add its Awake and
        // OnEnable to the journal.
        done_ = true;
        GameObject::Create("child").AddComponent<Recorder>(*j_, "new");
    }

private:
    bool done_ = false;
};

TEST_F(Lifecycle, ComponentMadeDuringUpdateStartsNextFrame) {
    GameObject::Create("spawner").AddComponent<Spawner>(j);
    Steps(1);
    // The child wakes at once inside the spawner's Update, but gets neither Update nor LateUpdate
    // in the frame that made it.
    EXPECT_EQ(j, (Journal{"new.Awake", "new.OnEnable"}));
    Steps(1);
    EXPECT_EQ(j, (Journal{"new.Awake", "new.OnEnable", "new.Start", "new.Update", "new.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivationAndDisabledComponentGetsNoUpdate) {
    GameObject& o = GameObject::Create("o");
    o.SetActive(false);
    auto& r = o.AddComponent<Recorder>(j);
    Steps(1);
    EXPECT_TRUE(j.empty());
    r.SetEnabled(false);
    o.SetActive(true);
    // The missing OnEnable is the other half of this check: it comes when SetEnabled(true) is
    // called, and Start follows in the next frame.
    EXPECT_EQ(j, (Journal{"Awake"})) << "awake runs for a disabled component of an active object";
    Steps(1);
    r.SetEnabled(true);
    Steps(1);
    EXPECT_EQ(j, (Journal{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

// Reads a reference in Awake: it must already be set by the builder.
class NeedsRef : public Component {
public:
    Ref<GameObject> other;
    bool sawOther = false;

protected:
    void Awake() override { sawOther = static_cast<bool>(other); }
};

TEST_F(Lifecycle, BatchDelaysAwakeUntilTheBuilderHasSetReferences) {
    NeedsRef* built = nullptr;
    {
        // AddComponent would normally call Awake before it returns, too early for a reference set
        // on the next line. While the batch is alive Awake is held back, and leaving the scope
        // runs it.
        Engine::Batch batch(engine);
        GameObject& o = GameObject::Create("o");
        built = &o.AddComponent<NeedsRef>();
        built->other = &GameObject::Create("other");
        EXPECT_FALSE(built->sawOther);
    }
    EXPECT_TRUE(built->sawOther);
}

TEST_F(Lifecycle, DestroyImmediateRunsNowAndSkipsOnDestroyOfComponentsThatNeverWoke) {
    GameObject& parent = GameObject::Create("parent");
    parent.AddComponent<Recorder>(j, "awake");
    GameObject& sleeping = GameObject::Create("sleeping", &parent);
    // Hidden before the Recorder is added, so that component never wakes and has no OnDisable or
    // OnDestroy to receive when its parent goes.
    sleeping.SetActive(false);
    sleeping.AddComponent<Recorder>(j, "asleep");
    Ref<GameObject> child(&sleeping);
    j.clear();
    GameObject::DestroyImmediate(&parent);
    EXPECT_EQ(j, (Journal{"awake.OnDisable", "awake.OnDestroy"}));
    // The child goes with its parent, and both the reference and the object count show it before
    // any further step.
    EXPECT_FALSE(child);
    EXPECT_EQ(engine.ObjectCount(), 0);
    Steps(1);  // memory is released at the end of the step
}

TEST_F(Lifecycle, ApplicationPauseAndFocusReachAwakeComponentsOfHiddenObjectsToo) {
    GameObject::Create("shown").AddComponent<Recorder>(j, "shown");
    GameObject& hidden = GameObject::Create("hidden");
    hidden.AddComponent<Recorder>(j, "hidden");
    // Hidden after its Recorder woke, which is what entitles it to the pause and focus calls.
    // These arrive directly from the setters, with no step between them.
    hidden.SetActive(false);
    j.clear();
    engine.SetApplicationPaused(true);
    engine.SetApplicationFocus(false);
    engine.SetApplicationFocus(true);
    engine.SetApplicationPaused(false);
    EXPECT_EQ(j, (Journal{"shown.Pause", "hidden.Pause", "shown.Blur", "hidden.Blur", "shown.Focus", "hidden.Focus",
                          "shown.Resume", "hidden.Resume"}));
}

TEST_F(Lifecycle, TimeAdvancesWithTheScale) {
    Time::SetTimeScale(0.5f);
    // Four steps of 0.1 s give 0.4 s unscaled and, at scale 0.5, 0.2 s scaled. The fixed delta
    // stays 0.02 whatever the scale.
    Steps(4, 0.1f);
    EXPECT_EQ(Time::FrameCount(), 4);
    EXPECT_NEAR(Time::Elapsed(), 0.2, 1e-6);
    EXPECT_NEAR(Time::UnscaledElapsed(), 0.4, 1e-6);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    Log::Capture log;
    // A negative scale is refused: the old value stays and one line is logged.
    Time::SetTimeScale(-1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_EQ(log.Lines().size(), 1u);
    engine.Step(-1);
    // The negative step still counts as a frame, although it adds no time.
    EXPECT_EQ(Time::FrameCount(), 5);
    EXPECT_NEAR(Time::UnscaledElapsed(), 0.4, 1e-6) << "a negative frame time steps 0";
    EXPECT_EQ(log.Lines().size(), 2u);
    Time::SetTargetFrameRate(60);
    EXPECT_EQ(Time::TargetFrameRate(), 60);
}

TEST_F(Lifecycle, BeforeUpdateHookRunsBetweenStartsAndUpdates) {
    GameObject::Create("o").AddComponent<Recorder>(j);
    engine.SetBeforeUpdate([&] { j.push_back("input"); });
    j.clear();
    Steps(1);
    EXPECT_EQ(j, (Journal{"Start", "input", "Update", "LateUpdate"}));
}

}  // namespace
}  // namespace pawpath::testing
