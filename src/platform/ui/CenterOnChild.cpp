/*
 * Keeps a row of pages and a scroll position that a drag sets directly and a spring eases in
 * Update. Every choice of page ends in CenterOnIndex, which clamps it, lays out the row, sets the
 * scroll target and then notifies. Pages are found afresh from the children on each call, so
 * indices shift when a child is hidden or destroyed.
 */
#include "platform/ui/CenterOnChild.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Easing.h"
#include "platform/engine/Time.h"
#include "platform/services/Log.h"

namespace pawpath {

Widget* CenterOnChild::PageWidget(int index) const {
    int n = 0;
    const GameObject& self = GetGameObject();
    for (int i = 0; i < self.ChildCount(); ++i) {
        GameObject& child = self.Child(i);
        // Skipped children take no index; PageCount must filter the same way, or a clamped index
        // could find no page.
        if (!child.ActiveSelf() || child.IsPendingDestroy()) continue;
        if (Widget* w = child.GetComponent<Widget>()) {
            if (n == index) return w;
            ++n;
        }
    }
    return nullptr;
}

int CenterOnChild::PageCount() const {
    int n = 0;
    const GameObject& self = GetGameObject();
    for (int i = 0; i < self.ChildCount(); ++i) {
        const GameObject& child = self.Child(i);
        if (child.ActiveSelf() && !child.IsPendingDestroy() && child.GetComponent<Widget>()) ++n;
    }
    return n;
}

GameObject* CenterOnChild::Page(int index) const {
    Widget* w = PageWidget(index);
    return w ? &w->GetGameObject() : nullptr;
}

int CenterOnChild::CenteredIndex() const {
    const int n = PageCount();
    // Pages may have gone since the last choice, so the stored index is clamped on reading.
    return n == 0 ? -1 : std::clamp(centered_, 0, n - 1);
}

GameObject* CenterOnChild::Centered() const { return Page(CenteredIndex()); }

void CenterOnChild::Arrange() const {
    for (int i = 0;; ++i) {
        Widget* w = PageWidget(i);
        if (!w) break;
        w->anchorH = AnchorH::Center;
        w->offset.x = float(i) * spacing;
    }
}

void CenterOnChild::CenterOnIndex(int index, bool animate) {
    const int n = PageCount();
    if (n == 0) return;
    centered_ = std::clamp(index, 0, n - 1);
    Arrange();
    const float target = float(centered_) * spacing;
    // A zero duration jumps instead of starting a spring, since Update divides by it.
    if (animate && springSeconds > 0 && target != scroll_) {
        springing_ = true;
        springFrom_ = scroll_;
        springTo_ = target;
        springTime_ = 0;
    } else {
        springing_ = false;
        scroll_ = target;
    }
    // Raised as soon as the page is chosen, before the spring arrives, and again when the same
    // page is rechosen.
    if (GameObject* page = Page(centered_)) onCenter(*page);
}

void CenterOnChild::CenterOn(GameObject& child) {
    for (int i = 0, n = PageCount(); i < n; ++i) {
        if (Page(i) == &child) return CenterOnIndex(i);
    }
    Log::Error("CenterOn: " + child.Name() + " is not a page of " + GetGameObject().Name());
}

void CenterOnChild::Next() { CenterOnIndex(CenteredIndex() + 1); }
void CenterOnChild::Previous() { CenterOnIndex(CenteredIndex() - 1); }

void CenterOnChild::Update() {
    Arrange();
    if (!springing_) return;
    springTime_ += Time::UnscaledDeltaTime();
    const float t = std::min(1.0f, springTime_ / springSeconds);
    scroll_ = Lerp(springFrom_, springTo_, EaseValue(Ease::OutCubic, t));
    if (t >= 1) springing_ = false;
}

float CenterOnChild::LocalX(Vec2 canvasPoint) const { return CanvasFrame().Inverse(canvasPoint).x; }

void CenterOnChild::OnPress(Vec2 canvasPoint) {
    // A press catches the row mid-spring; pressPage_ is then the page it was heading for.
    springing_ = false;
    pressX_ = LocalX(canvasPoint);
    pressScroll_ = scroll_;
    pressPage_ = CenteredIndex();
}

void CenterOnChild::OnDrag(Vec2 canvasPoint) {
    // The content moves with the pointer; the frame itself does not move, so its inverse holds.
    scroll_ = pressScroll_ - (LocalX(canvasPoint) - pressX_);
}

void CenterOnChild::OnRelease(Vec2 canvasPoint, bool) {
    OnDrag(canvasPoint);
    if (spacing <= 0) return CenterOnIndex(pressPage_);
    int page = int(std::lround(scroll_ / spacing));
    const float moved = scroll_ - float(pressPage_) * spacing;
    // With spacing 300, letting go at scroll 370 from page 1 rounds to 1, but the 70 moved passes
    // the threshold of 60, so page 2 is chosen.
    if (page == pressPage_ && std::abs(moved) >= kFlickShare * spacing) page += moved > 0 ? 1 : -1;
    CenterOnIndex(page);
}

}  // namespace pawpath
