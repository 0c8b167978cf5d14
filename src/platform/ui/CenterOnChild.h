#pragma once
// A horizontal pager: the widgets on this object's direct children are its pages, laid side by
// side `spacing` design pixels apart; one of them sits in the middle. Dragging moves the row;
// on release it springs to the nearest page (a flick of a fifth of a page goes on to the next).
// CenterOn and the page steps spring there too. Each time a page is chosen, the "centred"
// notification (onCenter) is raised with its object. Pages outside the pager's rectangle are
// clipped. The spring runs on unscaled time, so it moves while the game is paused.
#include "platform/engine/GameObject.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Widget.h"

namespace pawpath {

class CenterOnChild : public Widget {
public:
    static constexpr float kSpringSeconds = 0.25f;
    static constexpr float kFlickShare = 0.2f;

    float spacing = 300;  // design pixels between neighbouring page centres
    float springSeconds = kSpringSeconds;
    bool clip = true;
    Handler<GameObject&> onCenter;

    int PageCount() const;
    GameObject* Page(int index) const;
    // The page chosen last (where the row is or is springing to); -1 without pages.
    int CenteredIndex() const;
    GameObject* Centered() const;
    // Springs to a page; `child` must be one of the pages (else an error line).
    void CenterOn(GameObject& child);
    void CenterOnIndex(int index, bool animate = true);
    // One page on or back, stopping at either end.
    void Next();
    void Previous();

    // How far the row has moved from page 0, in design pixels.
    float Scroll() const { return scroll_; }
    bool Springing() const { return springing_; }

protected:
    void Update() override;
    bool CatchesPointer() const override { return true; }
    void OnPress(Vec2 canvasPoint) override;
    void OnDrag(Vec2 canvasPoint) override;
    void OnRelease(Vec2 canvasPoint, bool inside) override;
    Vec2 ContentOffset() const override { return {-scroll_, 0}; }
    bool ClipsChildren() const override { return clip; }
    bool TakesDragsFromChildren() const override { return true; }

private:
    Widget* PageWidget(int index) const;
    void Arrange() const;
    float LocalX(Vec2 canvasPoint) const;

    float scroll_ = 0;
    int centered_ = 0;
    bool springing_ = false;
    float springFrom_ = 0;
    float springTo_ = 0;
    float springTime_ = 0;
    float pressX_ = 0;
    float pressScroll_ = 0;
    int pressPage_ = 0;
};

}  // namespace pawpath
