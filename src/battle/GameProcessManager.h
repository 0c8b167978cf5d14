#pragma once
// The battle's turn bar: a caption saying whose turn it is, and a fill that shows what is left
// of the turn's time, in the bright picture on the player's own turn and in grey on the
// opponent's.
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UISprite.h"

namespace pawpath {

class GameProcessManager : public Component {
public:
    static constexpr std::string_view kYourTurnSprite = "Process_bar";
    static constexpr std::string_view kOpponentTurnSprite = "Process_bar_grayscale";

    Ref<Slider> _sliderCurrentProcess;  // the fill
    Ref<Label> _lblText;                // the caption
    Ref<UISprite> _spriteProcess;       // holds the bar's picture, which the fill draws
    Ref<Label> _lblSeconds;             // the whole seconds left, at the bar's right end
    bool ShouldUpdateTimer = false;
    float TimePerTurn = 20.0f;          // the time of a full bar

    void UpdateTurn(bool yourTurn, const std::string& text);
    // The fill shows `currentTimer` (seconds left of the turn) out of TimePerTurn. With
    // `ignoreHigher`, a value above the one shown is ignored: within a turn the bar only empties.
    void UpdateProcess(float currentTimer, bool ignoreHigher);
    float GetCurrentValue() const;

    static constexpr float kWarnSeconds = 5;  // the last seconds of a turn warn
    static constexpr float kPulseScale = 1.35f;
    static constexpr float kPulseSeconds = 0.15f;
    static constexpr Color kSecondsColor{1, 1, 1};
    static constexpr Color kWarnColor{1.0f, 0.30f, 0.25f};
    // Shows the seconds left of the turn in play (rounded up); in the last kWarnSeconds in the
    // warning colour, with a pulse at every new second. True when such a second began now: the
    // controller ticks.
    bool ShowSecondsLeft(float left);
    // Between turns and before the first: no figure.
    void HideSeconds();
    int ShownSeconds() const { return shownSeconds_; }
    bool Warning() const { return shownSeconds_ > 0 && shownSeconds_ <= static_cast<int>(kWarnSeconds); }

protected:
    void Start() override { ShouldUpdateTimer = false; }
    void RemapRefs(const CloneMap& map) override;

private:
    int shownSeconds_ = -1;
};

}  // namespace pawpath
