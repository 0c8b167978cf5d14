/*
 * Checks tweens, which change a value over time as the engine steps, alone, in sequences, and
 * through an Animator. Most tests choose a step that divides the duration evenly, so the value
 * after each step can be worked out by hand. The rest cover lifetime: a tween ends when killed,
 * when its target or the object it moves is destroyed, or when it completes, and its storage is
 * then used again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Tweens.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace pawpath::testing {
namespace {

class Tweening : public EngineTest {
protected:
    GameObject& tile = GameObject::Create("tile");
    // A shorthand for the tile's own transform, so values read through it follow the tweens
    // directly.
    Transform& t = tile.GetTransform();
};

TEST_F(Tweening, MoveIsTimedByTheFixedStepAndCompletesOnce) {
    int completions = 0;
    Tweens::LocalMove(tile, {10, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Steps(1, 0.1f);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 2) << "a tween made before a frame advances in it";
    Steps(3, 0.1f);
    // Four steps of 0.1 s out of 0.5 s: 10 * 0.8 = 8.
    EXPECT_NEAR(t.LocalPosition().x, 8, 1e-4f);
    EXPECT_EQ(completions, 0);
    // These steps run past the end, to 0.7 s. The value must stop exactly at 10 and the completion
    // must not repeat.
    Steps(3, 0.1f);
    EXPECT_EQ(t.LocalPosition(), (Vec3{10, 0, 0}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0);
}

TEST_F(Tweening, SequenceWaitThenCallbackFiresOnTheRightFrame) {
    int firedOn = -1;
    // 0.15 s at the default step of about 1/60 s ends on frame 9.
    Tweens::Sequence().AppendInterval(0.15f).AppendCallback([&] { firedOn = static_cast<int>(Time::FrameCount()); });
    Steps(20);
    EXPECT_EQ(firedOn, 9);
}

TEST_F(Tweening, SingleAxisMovesLeaveTheOtherAxes) {
    t.SetLocalPosition({1, 2, 3});
    Tweens::LocalMoveY(tile, 5, 0.1f);
    GameObject& parent = GameObject::Create("parent");
    parent.GetTransform().SetLocalPosition({100, 0, 0});
    GameObject& child = GameObject::Create("child", &parent);
    // MoveX works in world space: with the parent at 100, a world x of 150 means a local x of 50.
    Tweens::MoveX(child, 150, 0.1f);
    Steps(10, 0.02f);
    EXPECT_EQ(t.LocalPosition(), (Vec3{1, 5, 3}));
    EXPECT_FLOAT_EQ(child.GetTransform().Position().x, 150);
    EXPECT_FLOAT_EQ(child.GetTransform().LocalPosition().x, 50);
}

TEST_F(Tweening, KillByTargetStopsTweensBoundToThatTargetOnly) {
    GameObject& border = GameObject::Create("border", &tile);
    // This tween scales the tile but is bound to the border, so killing by target has to go by the
    // binding and not by what is moved.
    Tween& pulse = Tweens::Scale(tile, 1.1f, 0.15f).SetLoops(-1, LoopType::Yoyo).SetTarget(border);
    Ref<Tween> pulseRef(&pulse);
    Tweens::LocalMoveX(tile, 5, 1.0f);  // targets the tile itself
    Steps(3);
    const Vec3 scale = t.LocalScale();
    EXPECT_EQ(Tweens::CountOf(border), 1);
    EXPECT_EQ(Tweens::Kill(border), 1);
    Steps(3);
    EXPECT_EQ(t.LocalScale(), scale);
    EXPECT_GT(t.LocalPosition().x, 0);
    EXPECT_FALSE(pulseRef) << "a killed tween is gone after the next update";
    EXPECT_EQ(Tweens::CountOf(tile), 1);
}

TEST_F(Tweening, TweenDiesWithItsTargetAndWithWhatItMoves) {
    GameObject& border = GameObject::Create("border");
    bool completed = false;
    // The two tweens cover both ways to die: this one loses its target, the next one loses the
    // object it moves. Neither may report completion.
    Tweens::LocalMoveX(tile, 5, 0.2f).SetTarget(border).OnComplete([&] { completed = true; });
    GameObject& other = GameObject::Create("other");
    Tweens::LocalMoveX(other, 5, 0.2f).SetTarget(tile).OnComplete([&] { completed = true; });
    Steps(2);
    const float x = t.LocalPosition().x;
    GameObject::DestroyImmediate(&border);
    GameObject::DestroyImmediate(&other);
    // Thirty default frames are well beyond the 0.2 s both tweens would have needed.
    Steps(30);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, x);
    EXPECT_FALSE(completed);
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0);
}

TEST_F(Tweening, YoyoLoopGoesBackAndForth) {
    Tweens::Scale(tile, 2.0f, 0.1f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // Each loop lasts two steps: up through 1.5 to 2, back through 1.5 to 1, then up again.
    const float expected[] = {1.5f, 2.0f, 1.5f, 1.0f, 1.5f, 2.0f};
    for (float e : expected) {
        Steps(1, 0.05f);
        EXPECT_NEAR(t.LocalScale().x, e, 1e-4f);
    }
}

TEST_F(Tweening, RestartLoopsEndAfterTheirCount) {
    int completions = 0;
    Tweens::LocalMoveX(tile, 4, 0.1f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completions; });
    // 0.15 s is the middle of the second loop, so x is back at half of 4.
    Steps(3, 0.05f);
    EXPECT_NEAR(t.LocalPosition().x, 2, 1e-4f) << "second loop restarts from the start";
    Steps(3, 0.05f);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 4);
    // Completion is reported once after the third loop, not once per loop.
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweening, EndlessBlinkSequenceTogglesWithItsPeriod) {
    GameObject& border = GameObject::Create("border");
    // Hiding the target does not stop the sequence, or the border would never be shown again. The
    // second loop is counted from 0.7 and not from the step at 0.8 that reached it; otherwise the
    // border would still be hidden at 1.4.
    Tweens::Sequence()
        .AppendInterval(0.35f)
        .AppendCallback([&] { border.SetActive(false); })
        .AppendInterval(0.35f)
        .AppendCallback([&] { border.SetActive(true); })
        .SetLoops(-1)
        .SetTarget(border);
    std::vector<bool> shown;
    for (int i = 0; i < 8; ++i) {
        Steps(1, 0.2f);
        shown.push_back(border.ActiveSelf());
    }
    // Times 0.2, 0.4 (hide at 0.35), 0.6, 0.8 (show at 0.7), 1.0, 1.2 (hide at 1.05), 1.4 (show), 1.6.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true, true, false, true, true}));
}

TEST_F(Tweening, SequencePlacesAppendJoinAndInsert) {
    GameObject& other = GameObject::Create("other");
    Tween& seq = Tweens::Sequence();
    // Append places a move after what is there, Join starts one together with the last, and
    // InsertCallback takes a time from the start of the sequence. The moves thus fill 0 to 0.2 and
    // 0.2 to 0.4, for a duration of 0.4 and not 0.6.
    seq.Append(Tweens::LocalMoveX(tile, 1, 0.2f).SetEase(Ease::Linear))
        .Join(Tweens::LocalMoveY(other, 1, 0.2f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveX(tile, 3, 0.2f).SetEase(Ease::Linear))
        .InsertCallback(0.1f, [&] { j.push_back("mid"); })
        .OnComplete([&] { j.push_back("done"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 0.4f);
    Steps(1, 0.1f);
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(other.GetTransform().LocalPosition().y, 0.5f, 1e-4f);
    EXPECT_EQ(j, Journal{"mid"});
    Steps(2, 0.1f);
    // At 0.3 s the second move is halfway from 1 to 3. Had it taken its start value when it was
    // created, at x = 0, this would read 1.5.
    EXPECT_NEAR(t.LocalPosition().x, 2, 1e-4f) << "the second move starts where the first ended";
    Steps(1, 0.1f);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 3);
    EXPECT_EQ(j, (Journal{"mid", "done"}));
}

TEST_F(Tweening, UnscaledTweensMoveWhileTimeIsPaused) {
    GameObject& other = GameObject::Create("other");
    Time::SetTimeScale(0);
    // The unscaled tween is done after 5 of the 10 steps; the other sees no time pass.
    Tweens::LocalMoveX(tile, 1, 0.1f).SetUnscaled();
    Tweens::LocalMoveX(other, 1, 0.1f);
    Steps(10, 0.02f);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 1);
    EXPECT_FLOAT_EQ(other.GetTransform().LocalPosition().x, 0);
}

TEST_F(Tweening, JumpHopsAndLandsOnItsTarget) {
    // Two hops share 0.4 s, so each lasts 0.2 s, while x runs evenly over the whole time.
    Tweens::LocalJump(tile, {4, 0, 0}, 50, 2, 0.4f).SetEase(Ease::Linear);
    Steps(1, 0.05f);  // the middle of the first hop
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-4f);
    // The height follows 4 * p * (1 - p) of the jump power, with p the part of the hop done. At p
    // = 0.25 that is 37.5, and the next step reaches p = 0.5 and the full 50.
    EXPECT_NEAR(t.LocalPosition().y, 50 * 4 * 0.25f * 0.75f, 1e-3f);
    Steps(1, 0.05f);
    EXPECT_NEAR(t.LocalPosition().y, 50, 1e-3f);
    Steps(6, 0.05f);
    EXPECT_EQ(t.LocalPosition(), (Vec3{4, 0, 0}));
}

TEST_F(Tweening, RotationAndFloatTweens) {
    float alpha = 1;
    // Such a tween reads and writes through functions, so the variables they capture must outlive
    // it. Here it ends after two steps, within the test.
    Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0, 0.2f).SetEase(Ease::Linear).SetTarget(tile);
    Tweens::LocalRotate(tile, 90, 0.2f).SetEase(Ease::InOutSine);
    Steps(1, 0.1f);
    EXPECT_NEAR(alpha, 0.5f, 1e-5f);
    // InOutSine is symmetric, so half the time gives half the angle.
    EXPECT_NEAR(t.LocalRotationZ(), 45, 1e-3f);
    Steps(1, 0.1f);
    EXPECT_FLOAT_EQ(alpha, 0);
    EXPECT_FLOAT_EQ(t.LocalRotationZ(), 90);
}

// Eight steps of 0.0125 s cover exactly the 0.1 s of the shakes tracked here, so the last entry is
// the position after the shake has ended.
std::vector<Vec3> ShakeTrack(GameObject& o) {
    std::vector<Vec3> track;
    for (int i = 0; i < 8; ++i) {
        Engine::Current().Step(0.0125f);
        track.push_back(o.GetTransform().LocalPosition());
    }
    return track;
}

TEST_F(Tweening, ShakeIsRepeatableWithASeedStaysInStrengthAndReturnsHome) {
    t.SetLocalPosition({1, 1, 0});
    Random::Seed(42);
    Tweens::ShakePosition(tile, 0.1f, 0.03f, 30, 90, true);
    const std::vector<Vec3> first = ShakeTrack(tile);
    t.SetLocalPosition({1, 1, 0});
    // The same seed and the same starting position are both needed for the two tracks to match.
    Random::Seed(42);
    Tweens::ShakePosition(tile, 0.1f, 0.03f, 30, 90, true);
    const std::vector<Vec3> second = ShakeTrack(tile);
    EXPECT_EQ(first, second);
    bool moved = false;
    for (const Vec3& p : first) {
        EXPECT_LE((p - Vec3{1, 1, 0}).Length(), 0.03f * 1.5f);
        // Without this a shake that does nothing would pass the limit above and the return check
        // below.
        moved = moved || p != Vec3{1, 1, 0};
    }
    EXPECT_TRUE(moved);
    EXPECT_NEAR((first.back() - Vec3{1, 1, 0}).Length(), 0, 1e-6f);

    Tweens::ShakePosition(tile, 0.1f, 0.03f, 30, 90, true);
    Steps(2, 0.0125f);
    // Starts while the first shake has the tile displaced. If it took that position as home, the
    // tile would not end at (1, 1).
    Tweens::ShakePosition(tile, 0.1f, 0.03f, 30, 90, true);  // overlapping shakes
    Steps(20, 0.0125f);
    EXPECT_NEAR((t.LocalPosition() - Vec3{1, 1, 0}).Length(), 0, 1e-6f);

    Tweens::ShakeRotation(tile, 0.1f, 10, 15, 180, true);
    Steps(3, 0.0125f);
    EXPECT_NE(t.LocalRotationZ(), 0);
    EXPECT_LE(std::fabs(t.LocalRotationZ()), 10.0f);
    Steps(10, 0.0125f);
    EXPECT_NEAR(t.LocalRotationZ(), 0, 1e-5f);
}

TEST_F(Tweening, AddingATweenThatAlreadyPlaysIsRefused) {
    Tween& move = Tweens::LocalMoveX(tile, 1, 1);
    // One step sets the move playing on its own, after which a sequence may no longer take it.
    Steps(1);
    Log::Capture log;
    Tween& seq = Tweens::Sequence().Append(move);
    // The refused move adds no time, so the sequence stays empty.
    EXPECT_FLOAT_EQ(seq.Duration(), 0);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(Tweening, AnimatorStateReplacesThePreviousStatesTweens) {
    Animator& animator = tile.AddComponent<Animator>();
    // A state is a function that makes its tweens when the state is played.
    animator.AddState("Idle", [](Animator& a) { Tweens::Scale(a.GetGameObject(), 1.0f, 0.1f); });
    animator.AddState("Select", [](Animator& a) {
        Tweens::Scale(a.GetGameObject(), 1.2f, 0.3f).SetLoops(-1, LoopType::Yoyo);
    });
    animator.Play("Select");
    Steps(2);
    // The state's function bound its tween to nothing, yet it counts as the animator's. That is
    // how Play can find and end it later.
    EXPECT_EQ(Tweens::CountOf(animator), 1);
    animator.Play("Idle");
    EXPECT_EQ(animator.CurrentState(), "Idle");
    // Idle's 0.1 s takes about 6 frames. An endless Select tween left running would keep the
    // active count above 0.
    Steps(12);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0);

    Log::Capture log;
    animator.Play("Dance");
    EXPECT_TRUE(log.ContainsError("Animator on \"tile\" has no state \"Dance\""));
    // An unknown state logs an error and leaves the current one in place.
    EXPECT_EQ(animator.CurrentState(), "Idle");
}

// Tweens are kept and used again once they end: a new tween must know nothing of an earlier use
// of the same storage, and an ended one must let go of what it held.
TEST_F(Tweening, ATweenMadeAfterOthersEndedStartsFromTheDefaultsAndHoldsNothingOfThem) {
    GameObject& other = GameObject::Create("other");
    // Each callback or getter that captures this pointer raises its use count, so a count of 1 at
    // the end proves that none is still stored.
    auto held = std::make_shared<int>(0);
    for (int round = 0; round < 2 * static_cast<int>(TweenManager::kKept); ++round) {
        // Loops, delay, ease and target are set away from their defaults, so anything left over in
        // reused storage would change the plain move made later.
        Tweens::Sequence()
            .Append(Tweens::LocalMoveX(other, 5, 0.1f).SetLoops(3, LoopType::Yoyo).SetDelay(0.2f).SetEase(Ease::InBack))
            .AppendCallback([held] { ++*held; })
            .SetTarget(other)
            .OnComplete([held] { ++*held; });
        Tweens::To([held] { return float(*held); }, [held](float) {}, 1, 0.5f).SetTarget(other).SetUnscaled();
    }
    EXPECT_GT(held.use_count(), 1);
    Tweens::Kill(other);
    // Killing only marks the end; the next update is when the tweens let go of what they hold.
    Steps(1);
    EXPECT_EQ(held.use_count(), 1) << "killed tweens let their callbacks and getters go";
    EXPECT_GE(engine.Tweens().Kept(), 2 * TweenManager::kKept);

    Tweens::LocalMoveX(tile, 10, 0.5f);
    EXPECT_EQ(Tweens::Kill(other), 0) << "a used-again tween is not the old target's";
    Steps(1, 0.25f);
    // Half the time is done, and OutQuad gives 1 - 0.5 * 0.5 = 0.75, so x is 7.5. A leftover
    // delay, loop or ease would give another value here or at the end.
    EXPECT_NEAR(t.LocalPosition().x, 10 * (1 - 0.25f), 1e-4f) << "OutQuad, no delay, one loop: the defaults";
    Steps(1, 0.25f);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 10);
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0);
}

}  // namespace
}  // namespace pawpath::testing
