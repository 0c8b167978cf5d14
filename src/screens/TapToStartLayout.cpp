#include "screens/TapToStartLayout.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIRoot.h"

namespace pawpath {

void TapToStartLayout::Place() {
    if (!board || !label || !bottomRow) return;
    const Camera* camera = Camera::Main();
    const BoardGeometry& geometry = board->Geometry();
    if (!camera || geometry.rows == 0) return;

    const UICanvas canvas = UICanvas::Current();
    const Vec2 edge = camera->WorldToScreenPoint({0, geometry.BottomEdge(), 0}, canvas.screenWidth,
                                                 canvas.screenHeight);
    // Canvas y runs up: the band goes from below the board down to the row's lower edge.
    const float top = canvas.FromScreen({edge.x, edge.y}).y - kGap;
    const UIRect row = bottomRow->CanvasBounds();
    const float bottom = row.yMin;
    const float height = label->size.y;
    float scale = std::clamp((top - bottom) / height, kSmallest, 1.0f);
    // Close under the board, so the words and the hand read as one; lower only when the band
    // is too short for them there.
    float y = std::max(top - kLead - height * scale / 2, bottom + height * scale / 2);
    if (y - height * scale / 2 < row.yMax) {
        // Down between the buttons: narrow enough to keep clear of them.
        float room = canvas.width / 2;
        const GameObject& buttons = bottomRow->GetGameObject();
        for (int i = 0; i < buttons.ChildCount(); ++i) {
            const Widget* button = buttons.Child(i).GetComponent<Widget>();
            if (!button || !button->GetGameObject().ActiveInHierarchy()) continue;
            const UIRect r = button->CanvasBounds();
            room = std::min(room, r.xMax < 0 ? -r.xMax : r.xMin > 0 ? r.xMin : 0.0f);
        }
        scale = std::clamp(std::min(scale, 2 * (room - kGap) / label->size.x), kSmallest, 1.0f);
        y = std::max(top - kLead - height * scale / 2, bottom + height * scale / 2);
    }
    label->SetAnchor(AnchorH::Center, AnchorV::Center, {0, y});
    label->GetTransform().SetLocalScale({scale, scale, 1});
}

}  // namespace pawpath
