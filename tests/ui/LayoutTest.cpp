/*
 * Checks where anchored, nested and stretched widgets end up, and how their alpha combines and
 * fades. A test picks a screen size, builds widgets through the fixture, then reads their canvas
 * bounds, converting them to screen pixels where the device matters. Canvas points are design
 * pixels with the origin mid-screen and y up; screen points start at the top left with y down. The
 * screen size has to be set before bounds are read, because the canvas is derived from it.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/engine/Tween.h"
#include "platform/engine/Tweens.h"

namespace pawpath::testing {
namespace {

// Uses the canvas of the moment, so a result depends on the latest SetScreen.
sdl::PointF OnScreen(Vec2 canvasPoint) { return UICanvas::Current().ToScreen(canvasPoint); }

class LayoutTest : public UiTest {};

// A widget whose top edge hangs 58 design pixels below the top of the screen, and one in the
// top-left corner 20 pixels in: where they land on phones of three shapes and a wide screen.
TEST_F(LayoutTest, TopAnchoredWidgetsLandBelowTheTopEdgeOnEveryScreenShape) {
    struct Case {
        int w, h;
        float scale, canvasW, canvasH;
        sdl::PointF top, topLeft;
    };
    // The expected scale is the smaller of w/750 and h/1334. For 1080x1920 that is min(1.44,
    // 1.43928), so the canvas is 1080/1.43928 = 750.375 wide and 58 design pixels become 83.478 on
    // screen.
    const Case cases[] = {
        {750, 1334, 1.0f, 750, 1334, {375, 58}, {20, 58}},
        {1080, 1920, 1.43928f, 750.375f, 1334, {540, 83.478f}, {28.786f, 83.478f}},
        {1080, 2340, 1.44f, 750, 1625, {540, 83.52f}, {28.8f, 83.52f}},
        {1334, 750, 0.562219f, 2372.741f, 1334, {667, 32.609f}, {11.244f, 32.609f}},
    };
    for (const Case& c : cases) {
        SetScreen(c.w, c.h);
        const UICanvas canvas = UICanvas::Current();
        EXPECT_NEAR(canvas.scale, c.scale, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas.width, c.canvasW, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(canvas.height, c.canvasH, 0.01) << c.w << "x" << c.h;

        Widget& top = Make<Widget>("top", {100, 100});
        // With the pivot on the top edge, the offset places that edge itself, not the widget's
        // centre.
        top.pivot = {0.5f, 1};
        top.SetAnchor(AnchorH::Center, AnchorV::Top, {0, -58});
        Widget& corner = Make<Widget>("corner", {100, 100});
        corner.pivot = {0, 1};
        corner.SetAnchor(AnchorH::Left, AnchorV::Top, {20, -58});
        const UIRect t = top.CanvasBounds(), l = corner.CanvasBounds();
        EXPECT_NEAR(OnScreen({t.Center().x, t.yMax}).x, c.top.x, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(OnScreen({t.Center().x, t.yMax}).y, c.top.y, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(OnScreen({l.xMin, l.yMax}).x, c.topLeft.x, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(OnScreen({l.xMin, l.yMax}).y, c.topLeft.y, 0.01) << c.w << "x" << c.h;
        // The engine lives through the whole loop, so this case's widgets are removed before the
        // next screen shape.
        GameObject::DestroyImmediate(&top.GetGameObject());
        GameObject::DestroyImmediate(&corner.GetGameObject());
    }
}

TEST_F(LayoutTest, BottomRightAnchorAndTheAdaptersVerticalOffset) {
    SetScreen(1080, 2340);
    Widget& w = Make<Widget>("w", {100, 100});
    w.pivot = {1, 0};
    w.SetAnchor(AnchorH::Right, AnchorV::Bottom, {-30, 40});
    sdl::PointF corner = OnScreen({w.CanvasBounds().xMax, w.CanvasBounds().yMin});
    // At scale 1.44 the corner is 1080 - 30 × 1.44 = 1036.8 across and 2340 - 40 × 1.44 = 2282.4
    // down.
    EXPECT_NEAR(corner.x, 1036.8f, 0.01);
    EXPECT_NEAR(corner.y, 2282.4f, 0.01);

    // The tall-screen adapter lowers a top-anchored bar by 58 × device scale.
    Widget& bar = Make<Widget>("bar", {750, 80});
    bar.pivot = {0.5f, 1};
    bar.SetAnchor(AnchorH::Center, AnchorV::Top);
    bar.SetAnchorOffsetY(-58 * 1.218f);
    EXPECT_FLOAT_EQ(bar.AnchorOffsetY(), -58 * 1.218f);
    EXPECT_NEAR(OnScreen({0, bar.CanvasBounds().yMax}).y, 58 * 1.218f * 1.44f, 0.01);
}

TEST_F(LayoutTest, ChildrenAnchorInsideTheirParentAndFollowItsScaleRotationAndMoves) {
    SetScreen(750, 1334);
    Widget& panel = Make<Widget>("panel", {400, 200});
    Widget& knob = Make<Widget>("knob", {20, 20}, &panel.GetGameObject());
    knob.SetAnchor(AnchorH::Right, AnchorV::Center, {-10, 0});
    // The panel's right edge is 200 from its centre, and the offset takes 10 off.
    EXPECT_NEAR(CentreOf(knob).x, 190, 1e-3);

    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_NEAR(CentreOf(knob).x, 95, 1e-3);
    EXPECT_NEAR(knob.CanvasBounds().Width(), 10, 1e-3);

    panel.GetTransform().SetLocalRotationZ(90);
    // A quarter turn carries the knob from (95, 0) to (0, 95), so positive angles turn
    // counterclockwise.
    EXPECT_NEAR(CentreOf(knob).x, 0, 1e-3);
    EXPECT_NEAR(CentreOf(knob).y, 95, 1e-3);

    // Position tweens move widgets in design pixels.
    panel.GetTransform().SetLocalRotationZ(0);
    panel.GetTransform().SetLocalScale({1, 1, 1});
    Tweens::LocalMoveX(panel.GetGameObject(), 100, 0.1f).SetEase(Ease::Linear);
    // Eight frames last 0.133 s, enough for the 0.1 s tween even if its first step comes a frame
    // late.
    Frames(8);
    EXPECT_NEAR(CentreOf(panel).x, 100, 1e-3);
    EXPECT_NEAR(CentreOf(knob).x, 290, 1e-3);
}

TEST_F(LayoutTest, StretchedWidgetsCoverTheirParentLessTheirSize) {
    SetScreen(1080, 2340);
    Widget& root = GameObject::Create("root").AddComponent<Widget>();
    root.Stretch();
    const UIRect all = root.CanvasBounds();
    EXPECT_NEAR(all.Width(), 750, 1e-3);
    EXPECT_NEAR(all.Height(), 1625, 1e-3);

    Widget& panel = Make<Widget>("panel", {400, 200}, &root.GetGameObject());
    panel.offset = {50, 0};
    Widget& inner = Make<Widget>("inner", {}, &panel.GetGameObject());
    inner.Stretch();
    // A stretched widget's size is added to its parent's, so negative values shrink it: 400 - 40 =
    // 360 and 200 - 20 = 180.
    inner.size = {-40, -20};
    const UIRect r = inner.CanvasBounds();
    EXPECT_NEAR(r.Width(), 360, 1e-3);
    EXPECT_NEAR(r.Height(), 180, 1e-3);
    EXPECT_NEAR(r.Center().x, 50, 1e-3);
}

TEST_F(LayoutTest, AlphaMultipliesDownTheHierarchyAndTweensOverItsDuration) {
    Widget& parent = Make<Widget>("parent", {10, 10});
    Widget& child = Make<Widget>("child", {10, 10}, &parent.GetGameObject());
    parent.alpha = 0.5f;
    child.alpha = 0.5f;
    EXPECT_FLOAT_EQ(child.FinalAlpha(), 0.25f);

    parent.alpha = 1;
    child.alpha = 1;
    FadeTo(child, 0, 0.5f).SetEase(Ease::Linear);
    Frames(16);  // the tween's first step is the frame after it was made
    // Fifteen steps of 1/60 s make 0.25 s, half of the fade.
    EXPECT_NEAR(child.alpha, 0.5f, 0.05f);
    Frames(16);
    EXPECT_FLOAT_EQ(child.alpha, 0);

    // The tween dies with its widget.
    FadeTo(parent, 0, 1);
    Frame();
    // A count of one also shows that the child's finished fade is no longer active.
    EXPECT_EQ(engine.Tweens().ActiveCount(), 1);
    GameObject::Destroy(&parent.GetGameObject());
    Frames(2);
    EXPECT_EQ(engine.Tweens().ActiveCount(), 0);
}

}  // namespace
}  // namespace pawpath::testing
