#pragma once
// "Demo": a small engine test screen, outside the game's scene list (tests and benchmarks register it). A
// background, tiles with animals overlapping in sorting order, a bouncing animal (a tween), a
// label that changes every second (a routine), a draining bar (a slider), and a button whose
// taps are counted on a label.
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace pawpath {

class Label;
class Slider;

inline constexpr std::string_view kDemoScene = "Demo";

class DemoController : public Component {
public:
    static constexpr float kBarSeconds = 20;  // the bar drains in this time, then refills

    Ref<Label> _lblTaps;
    Ref<Label> _lblSeconds;
    Ref<Slider> _barTime;

    int Taps() const { return taps_; }
    int Seconds() const { return seconds_; }
    void PlayTouched();

    void RemapRefs(const CloneMap& map) override;

protected:
    void Start() override;
    void Update() override;

private:
    Routine CountSeconds();

    int taps_ = 0;
    int seconds_ = 0;
};

void BuildDemoScene();

}  // namespace pawpath
