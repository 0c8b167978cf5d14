#pragma once
// Keeps the tap-to-start words in the free band below the board: between the last row's lower
// edge and the bottom row of buttons (which stand at the sides, so the words may come down
// between them), close under the board and made smaller when the band is short, so they never
// cover a tile. Placed every frame the overlay shows: the camera and the bottom row settle in their
// own first frames.
#include "board/GameManagerOffline.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Widget.h"

namespace pawpath {

class TapToStartLayout : public Component {
public:
    static constexpr float kGap = 12;        // design pixels kept clear below the board
    static constexpr float kLead = 36;       // and, where the band allows, this much more
    static constexpr float kSmallest = 0.6f;  // the words never shrink below this scale

    Ref<GameManagerOffline> board;
    Ref<Widget> label;      // the words on their pill, anchored at the canvas centre
    Ref<Widget> bottomRow;  // the row of round buttons along the bottom

    void Place();

protected:
    void OnEnable() override { Place(); }
    void LateUpdate() override { Place(); }
};

}  // namespace pawpath
