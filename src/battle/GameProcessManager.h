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
    bool ShouldUpdateTimer = false;
    float TimePerTurn = 20.0f;          // the time of a full bar

    void UpdateTurn(bool yourTurn, const std::string& text);
    // The fill shows `currentTimer` (seconds left of the turn) out of TimePerTurn. With
    // `ignoreHigher`, a value above the one shown is ignored: within a turn the bar only empties.
    void UpdateProcess(float currentTimer, bool ignoreHigher);
    float GetCurrentValue() const;

protected:
    void Start() override { ShouldUpdateTimer = false; }
    void RemapRefs(const CloneMap& map) override;
};

}  // namespace pawpath
