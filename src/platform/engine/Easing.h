#pragma once
// The standard easing curves: f(0) = 0 and f(1) = 1 for every curve; back and elastic overshoot
// in between.
#include <string_view>

namespace pawpath {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The curve at t, with t clamped to [0, 1].
float EaseValue(Ease ease, float t);
std::string_view EaseName(Ease ease);

}  // namespace pawpath
