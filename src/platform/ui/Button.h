#pragma once
// A button: a picture (optional: without one it is an invisible touch area) whose click calls
// its handler. A click is a press and a release inside the same button; while held with the
// pointer over it, the button and its children shrink to 0.95. The handler is held weakly when
// given with an owner (onClick.Set(this, &Title::PlayTouched)), so a destroyed owner is never
// called; a destroyed button clicks no more.
#include "platform/ui/Handler.h"
#include "platform/ui/UISprite.h"

namespace pawpath {

class Button : public UISprite {
public:
    static constexpr float kPressedScale = 0.95f;

    Handler<> onClick;
    bool interactable = true;

    bool IsPressed() const { return pressed_ && inside_; }
    // Clicks as a press and release would (for code that acts for the player).
    void Click();

protected:
    bool CatchesPointer() const override { return interactable; }
    void OnPress(Vec2 canvasPoint) override;
    void OnDrag(Vec2 canvasPoint) override;
    void OnRelease(Vec2 canvasPoint, bool inside) override;
    void OnCancel() override;
    void OnDisable() override;
    Vec2 ExtraScale() const override;

private:
    bool pressed_ = false;
    bool inside_ = false;
};

}  // namespace pawpath
