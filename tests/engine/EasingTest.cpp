/*
 * Checks the easing curves by their end points, by known values between them, and by how far the
 * overshooting ones leave the 0 to 1 range.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/Easing.h"

namespace pawpath {
namespace {

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Relies on InOutBounce being the last enumerator and on values running from 0 without gaps; a
    // curve added after it would go untested.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease ease = static_cast<Ease>(i);
        EXPECT_NEAR(EaseValue(ease, 0), 0, 1e-6f) << EaseName(ease);
        EXPECT_NEAR(EaseValue(ease, 1), 1, 1e-6f) << EaseName(ease);
        EXPECT_NEAR(EaseValue(ease, -3), 0, 1e-6f) << EaseName(ease) << " clamps below";
        EXPECT_NEAR(EaseValue(ease, 4), 1, 1e-6f) << EaseName(ease) << " clamps above";
    }
}

TEST(Easing, KnownMidpoints) {
    struct Case {
        Ease ease;
        float t, value;
    };
    // For example, InOutCubic at 0.75 is 1 - (2 - 1.5)^3 / 2 = 1 - 0.0625 = 0.9375.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},     {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},  {Ease::OutCubic, 0.5f, 0.875f},  {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f}, {Ease::InOutSine, 0.5f, 0.5f},  {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::OutSine, 1.0f / 3, 0.5f}, {Ease::InExpo, 0.5f, 1.0f / 32},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.value, 1e-5f) << EaseName(c.ease);
}

TEST(Easing, BackAndElasticOvershoot) {
    float highest = 0, lowest = 0;
    // The extremes are taken from 101 samples, so the true peak may fall between two of them; the
    // 0.01 tolerance covers that.
    for (int i = 0; i <= 100; ++i) {
        highest = std::max(highest, EaseValue(Ease::OutBack, i / 100.0f));
        lowest = std::min(lowest, EaseValue(Ease::InBack, i / 100.0f));
    }
    EXPECT_NEAR(highest, 1.1f, 0.01f);
    EXPECT_NEAR(lowest, -0.1f, 0.01f);
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.0f);
}

}  // namespace
}  // namespace pawpath
