/*
 * Works out where each widget lies on the canvas and how opaque it is, by walking up its parents.
 * LocalRect gives the size around the pivot, PlacementFrame places that in the parent's frame, and
 * CanvasFrame adds the widget's own extra scale; bounds, hit tests and clipping build on these.
 * Nothing is cached, so a changed field shows at the next call, and each call costs a walk up the
 * hierarchy.
 */
#include "platform/ui/Widget.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Tweens.h"
#include "platform/ui/UIRoot.h"

namespace pawpath {
namespace {

std::uint64_t NextSerial() {
    static std::uint64_t next = 0;
    return ++next;
}

float AnchorX(AnchorH h, const UIRect& r) {
    switch (h) {
        case AnchorH::Left: return r.xMin;
        case AnchorH::Right: return r.xMax;
        default: return (r.xMin + r.xMax) / 2;
    }
}

// A widget without a parent widget sits on the whole canvas.
UIRect ParentRect(const Widget* parent) { return parent ? parent->LocalRect() : UICanvas::Current().Rect(); }

float AnchorY(AnchorV v, const UIRect& r) {
    switch (v) {
        case AnchorV::Top: return r.yMax;
        case AnchorV::Bottom: return r.yMin;
        default: return (r.yMin + r.yMax) / 2;
    }
}

}  // namespace

Widget::Widget() : serial_(NextSerial()) {}

// The fields are listed by hand, so a new one must be added here or copies get its default. The
// serial is fresh: a copy draws after its original at equal depth.
Widget::Widget(const Widget& other)
    : Component(other),
      anchorH(other.anchorH),
      anchorV(other.anchorV),
      offset(other.offset),
      size(other.size),
      pivot(other.pivot),
      stretchWidth(other.stretchWidth),
      stretchHeight(other.stretchHeight),
      depth(other.depth),
      alpha(other.alpha),
      blocksPointer(other.blocksPointer),
      serial_(NextSerial()) {}

void Widget::SetAnchor(AnchorH h, AnchorV v, Vec2 anchorOffset) {
    anchorH = h;
    anchorV = v;
    offset = anchorOffset;
}

void Widget::Stretch(bool width, bool height) {
    stretchWidth = width;
    stretchHeight = height;
    // On a stretched side size is added to the parent's, so zero means an exact cover. Set an
    // inset after this call: -20 in a parent 300 wide gives 280.
    if (width) size.x = 0;
    if (height) size.y = 0;
}

Widget* Widget::ParentWidget() const {
    const GameObject* parent = GetGameObject().Parent();
    // The search starts at the parent object, so a widget never finds itself.
    return parent ? parent->GetComponentInParent<Widget>() : nullptr;
}

UIRect Widget::LocalRect() const {
    Vec2 s = size;
    if (stretchWidth || stretchHeight) {
        const UIRect p = ParentRect(ParentWidget());
        if (stretchWidth) s.x += p.Width();
        if (stretchHeight) s.y += p.Height();
    }
    // A negative inset larger than the parent would turn the rectangle inside out; it ends at zero
    // size instead.
    s = {std::max(0.0f, s.x), std::max(0.0f, s.y)};
    return {-pivot.x * s.x, -pivot.y * s.y, (1 - pivot.x) * s.x, (1 - pivot.y) * s.y};
}

UIFrame Widget::PlacementFrame() const {
    const Widget* parent = ParentWidget();
    const UIRect p = ParentRect(parent);
    const UIRect own = LocalRect();
    // A stretched side lines the rectangle up with the parent's, whatever the anchor.
    const float ax = stretchWidth ? p.xMin - own.xMin + (p.Width() - own.Width()) / 2 : AnchorX(anchorH, p);
    // Finds the pivot position that centres the widget in its parent. With a parent from -100 to
    // 100, a height of 160 and pivot 0: -100 - 0 + (200 - 160) / 2 = -80, so the widget spans -80
    // to 80.
    const float ay = stretchHeight ? p.yMin - own.yMin + (p.Height() - own.Height()) / 2 : AnchorY(anchorV, p);
    const Transform& t = GetTransform();
    const Vec3 local = t.LocalPosition();
    const Vec3 scale = t.LocalScale();
    UIFrame frame;
    frame.origin = Vec2{ax, ay} + offset + local.XY();
    frame.rotation = t.LocalRotationZ();
    frame.scale = {scale.x, scale.y};
    if (!parent) return frame;
    UIFrame base = parent->CanvasFrame();
    // The content offset goes through the parent's frame, so it scales and turns with the parent.
    base.origin = base.Apply(parent->ContentOffset());
    return base.Then(frame);
}

UIFrame Widget::CanvasFrame() const {
    UIFrame frame = PlacementFrame();
    const Vec2 extra = ExtraScale();
    frame.scale = {frame.scale.x * extra.x, frame.scale.y * extra.y};
    return frame;
}

UIRect Widget::CanvasBounds() const {
    const UIFrame f = CanvasFrame();
    const UIRect r = LocalRect();
    const Vec2 corners[4] = {f.Apply({r.xMin, r.yMin}), f.Apply({r.xMax, r.yMin}), f.Apply({r.xMin, r.yMax}),
                             f.Apply({r.xMax, r.yMax})};
    // Starts from a real corner, not from zero, which would stretch the box to the canvas origin.
    // A 100 by 100 square turned 45 degrees gets a box about 141 wide.
    UIRect box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vec2& c : corners) {
        box.xMin = std::min(box.xMin, c.x);
        box.yMin = std::min(box.yMin, c.y);
        box.xMax = std::max(box.xMax, c.x);
        box.yMax = std::max(box.yMax, c.y);
    }
    return box;
}

float Widget::FinalAlpha() const {
    const Widget* parent = ParentWidget();
    return alpha * (parent ? parent->FinalAlpha() : 1.0f);
}

bool Widget::ContainsCanvasPoint(Vec2 point) const {
    // Takes the point back into local space, so rotated widgets are tested exactly and not by
    // their bounding box.
    return LocalRect().Contains(PlacementFrame().Inverse(point)) && !ClippedAt(point);
}

const Widget* Widget::ClipAncestor() const {
    // Starts above this widget: a clipping widget doesn't clip itself.
    for (const Widget* w = ParentWidget(); w; w = w->ParentWidget())
        if (w->ClipsChildren()) return w;
    return nullptr;
}

bool Widget::ClippedAt(Vec2 point) const {
    const Widget* clip = ClipAncestor();
    return clip && !clip->CanvasBounds().Contains(point);
}

Tween& FadeTo(Widget& widget, float to, float duration) {
    // The tween may outlive a step in which the widget goes, so both lambdas check the Ref before
    // touching it.
    Ref<Widget> ref(&widget);
    return Tweens::To([ref] { return ref ? ref->alpha : 0.0f; },
                      [ref](float a) {
                          if (ref) ref->alpha = a;
                      },
                      to, duration)
        .SetTarget(widget);
}

}  // namespace pawpath
