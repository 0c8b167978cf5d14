/*
 * Turns pointer events into clicks: a press arms the button, drags update only the shrunken look,
 * and the release decides.
 */
#include "platform/ui/Button.h"

namespace pawpath {

void Button::Click() {
    if (interactable && IsAlive() && IsActiveAndEnabled()) onClick();
}

void Button::OnPress(Vec2) {
    pressed_ = true;
    inside_ = true;
}

void Button::OnDrag(Vec2 canvasPoint) { inside_ = ContainsCanvasPoint(canvasPoint); }

void Button::OnRelease(Vec2, bool inside) {
    const bool click = pressed_ && inside;
    // Cleared first, so the click handler already finds the button unpressed.
    pressed_ = inside_ = false;
    if (click) Click();
}

void Button::OnCancel() { pressed_ = inside_ = false; }

void Button::OnDisable() { OnCancel(); }

Vec2 Button::ExtraScale() const { return IsPressed() ? Vec2{kPressedScale, kPressedScale} : Vec2{1, 1}; }

}  // namespace pawpath
