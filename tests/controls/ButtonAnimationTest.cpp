/*
 * Steps a button's idle jump, swing and shake through fixed frames and checks its pose at chosen
 * moments. The fixture owns the engine and one button. A test that needs a certain pose sets it
 * before adding the component, then runs one step to start it and lets Run advance time, so the
 * expected values are relative to that starting pose.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tweens.h"
#include "platform/services/Random.h"
#include "screens/ButtonAction.h"
#include "screens/ButtonAnimation.h"

namespace pawpath::testing {
namespace {

class IdleAnimation : public ::testing::Test {
protected:
    static constexpr float kStep = 0.01f;

    // Runs `seconds` of frames; the largest distance of the button from `home` on the way.
    float Run(float seconds, Vec3 home = {}) {
        float farthest = 0;
        // Rounds because the float quotient can land just under a whole number, and truncating
        // would then drop a frame: 1.95 s gives 195 steps.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kStep)); i < n; ++i) {
            engine.Step(kStep);
            farthest = std::max(farthest, (t.LocalPosition() - home).Length());
        }
        return farthest;
    }
    float Angle() const { return t.LocalRotationZ(); }

    // Members initialise in declaration order, so the engine exists before the button is created.
    Engine engine;
    GameObject& button = GameObject::Create("button");
    Transform& t = button.GetTransform();
};

TEST_F(IdleAnimation, JumpHopsBackHomeThenRestsAndRepeatsEvenWhilePaused) {
    const Vec3 home{100, -40, 0};
    t.SetLocalPosition(home);
    button.AddComponent<ButtonAction>();
    Time::SetTimeScale(0);  // a paused game: the jump runs on real time
    engine.Step(kStep);     // Start
    EXPECT_GT(Run(0.5f, home), 40) << "two hops of 50 up";
    EXPECT_NEAR((t.LocalPosition() - home).Length(), 0, 1e-3f);
    // Stops 0.05 s short of the full rest, so the next jump cannot begin inside this window.
    EXPECT_NEAR(Run(1.95f, home), 0, 1e-3f) << "2 s rest";
    EXPECT_GT(Run(0.5f, home), 40) << "and again";
}

TEST_F(IdleAnimation, SmoothRotateSwingsEitherSideOfTheAuthoredAngle) {
    t.SetLocalRotationZ(30);
    auto& swing = button.AddComponent<ButtonAnimation>();
    swing._type = ButtonAnimation::AnimationType::SmoothRotate;
    swing._duration = 0.5f;
    swing._offset = 10;
    engine.Step(kStep);
    EXPECT_NEAR(Angle(), 20, 0.01f) << "starts at z0 - offset";
    Run(0.5f);
    EXPECT_NEAR(Angle(), 40, 0.05f);
    Run(0.5f);
    EXPECT_NEAR(Angle(), 20, 0.05f);
    // Half of a 0.5 s swing from 20 to 40 degrees, hence 30.
    Run(0.25f);
    EXPECT_NEAR(Angle(), 30, 0.5f) << "in-out sine: the middle of a swing at half its time";
}

TEST_F(IdleAnimation, ShakeRestsFiveDurationsAndStopsWithTheGamesTime) {
    Random::Seed(7);
    t.SetLocalRotationZ(5);
    auto& shake = button.AddComponent<ButtonAnimation>();
    shake._duration = 0.4f;
    engine.Step(kStep);
    float swing = 0;
    for (int i = 0; i < 39; ++i) {
        engine.Step(kStep);
        swing = std::max(swing, std::fabs(Angle() - 5));
    }
    EXPECT_GT(swing, 1) << "a visible shake";
    EXPECT_LE(swing, 10.01f) << "within the strength";
    Run(0.05f);
    EXPECT_NEAR(Angle(), 5, 1e-3f) << "back at rest after the shake";
    Run(1.9f);
    EXPECT_NEAR(Angle(), 5, 1e-3f) << "rest of 5 x 0.4 s";
    Time::SetTimeScale(0);
    // About 2.35 s have passed and the rest ends near 2.4 s. These 0.3 s would reach the next
    // shake if it ran on real time.
    Run(0.3f);
    EXPECT_NEAR(Angle(), 5, 1e-3f) << "game time stopped: no shake";
    Time::SetTimeScale(1);
    Run(0.2f);
    EXPECT_GT(std::fabs(Angle() - 5), 1e-3f) << "the next shake";
}

TEST_F(IdleAnimation, DiesWithItsComponent) {
    auto& swing = button.AddComponent<ButtonAnimation>();
    swing._type = ButtonAnimation::AnimationType::SmoothRotate;
    engine.Step(kStep);
    EXPECT_EQ(Tweens::CountOf(swing), 1);
    GameObject::Destroy(&swing);
    // The angle is sampled after some more frames, so the swing need not stop within the Destroy
    // call itself.
    Run(0.1f);
    const float stopped = Angle();
    Run(0.5f);
    EXPECT_FLOAT_EQ(Angle(), stopped);
}

}  // namespace
}  // namespace pawpath::testing
