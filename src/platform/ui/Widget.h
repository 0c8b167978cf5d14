#pragma once
// A widget: a component that places a rectangle on the UI canvas (design pixels, y up, see
// UIRoot.h) and draws into it. Widgets nest through their objects: a widget's parent is the
// nearest ancestor object carrying one, and the canvas for a widget without.
//
// Placement: the anchor picks a point of the parent's rectangle (left / centre / right edge ×
// top / centre / bottom edge); the widget's pivot sits at that point plus `offset` plus its
// object's local position (so position tweens move widgets, in design pixels). The object's
// local scale and rotation apply about the pivot and carry down to the children. A stretched
// side is as long as the parent's plus `size`.
//
// Drawing: after the world, every visible widget in order of `depth` (equal depths in creation
// order). Alpha multiplies down the hierarchy; FadeTo tweens it.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/Geometry.h"

namespace pawpath {

class Tween;
class UIDrawContext;
class UISystem;

enum class AnchorH : std::uint8_t { Left, Center, Right };
enum class AnchorV : std::uint8_t { Top, Center, Bottom };

class Widget : public Component {
public:
    Widget();
    Widget(const Widget& other);

    AnchorH anchorH = AnchorH::Center;
    AnchorV anchorV = AnchorV::Center;
    Vec2 offset;               // design pixels from the anchor point to the pivot, y up
    Vec2 size{100, 100};       // design pixels (added to the parent's on a stretched side)
    Vec2 pivot{0.5f, 0.5f};    // fraction of the size from the bottom-left corner
    bool stretchWidth = false;
    bool stretchHeight = false;
    int depth = 0;
    float alpha = 1;
    bool blocksPointer = false;  // takes presses without acting on them (panels, dimmers)

    void SetAnchor(AnchorH h, AnchorV v, Vec2 anchorOffset = {});
    // The anchor's vertical pixel offset (the layout adapters lower top-anchored widgets).
    void SetAnchorOffsetY(float y) { offset.y = y; }
    float AnchorOffsetY() const { return offset.y; }
    // Makes the widget cover its parent (size then insets it when negative).
    void Stretch(bool width = true, bool height = true);

    Widget* ParentWidget() const;
    // The rectangle around the pivot, in the widget's own design pixels (before its scale).
    UIRect LocalRect() const;
    // From the widget's own space to the canvas.
    UIFrame CanvasFrame() const;
    // The axis-aligned box the widget covers on the canvas.
    UIRect CanvasBounds() const;
    float FinalAlpha() const;
    // Whether a canvas point lies on the widget (its pressed look does not shrink the area).
    bool ContainsCanvasPoint(Vec2 point) const;
    // Clipped away by a clipping ancestor (a scroller's viewport) at this point.
    bool ClippedAt(Vec2 point) const;
    // The nearest ancestor widget that clips its children, if any.
    const Widget* ClipAncestor() const;

    std::uint64_t CreationSerial() const { return serial_; }

protected:
    friend class UISystem;

    // Drawing of this widget alone; children draw themselves.
    virtual void Draw(const UIDrawContext& /*context*/) const {}
    // Pointer calls, made by the UI pass on the widget that took the press.
    virtual bool CatchesPointer() const { return blocksPointer; }
    virtual void OnPress(Vec2 /*canvasPoint*/) {}
    virtual void OnDrag(Vec2 /*canvasPoint*/) {}
    virtual void OnRelease(Vec2 /*canvasPoint*/, bool /*inside*/) {}
    virtual void OnCancel() {}  // the press went to another widget (a scroller's drag)

    // A scale of the widget's own on top of its object's (a button's pressed look).
    virtual Vec2 ExtraScale() const { return {1, 1}; }
    // Shifts every child (a scroller's content).
    virtual Vec2 ContentOffset() const { return {}; }
    virtual bool ClipsChildren() const { return false; }
    // A press on a child that turns into a drag moves to this widget (a scroller's pages).
    virtual bool TakesDragsFromChildren() const { return false; }

private:
    UIFrame PlacementFrame() const;  // without ExtraScale
    std::uint64_t serial_;
};

// Tweens the widget's alpha to `to` over `duration` seconds; the tween dies with the widget.
Tween& FadeTo(Widget& widget, float to, float duration);

}  // namespace pawpath
