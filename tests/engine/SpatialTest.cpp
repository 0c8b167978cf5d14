/*
 * Checks the geometry that ties objects to the screen and to touch points: sprite bounds, camera
 * mapping and collider queries. Each test sets a transform and compares results with numbers
 * worked out by hand. Exact comparison is used where the values allow it, and a small tolerance
 * where rotation or conversion brings in rounding.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/SpriteRenderer.h"

namespace pawpath::testing {
namespace {

using Spatial = EngineTest;

// The default pivot is the sprite's middle; {0, 0} is its lowest corner, as the Min() check below
// relies on.
std::shared_ptr<const Sprite> MakeSprite(int w, int h, Vec2 pivot = {0.5f, 0.5f}) {
    auto s = std::make_shared<Sprite>();
    s->name = "tile";
    s->width = w;
    s->height = h;
    s->pivot = pivot;
    return s;
}

TEST_F(Spatial, SpriteBoundsFollowPixelsPerUnitScaleAndPivot) {
    GameObject& o = GameObject::Create("o");
    o.GetTransform().SetLocalPosition({1, 1, 0});
    o.GetTransform().SetLocalScale({2, 0.5f, 1});
    auto& r = o.AddComponent<SpriteRenderer>();
    EXPECT_EQ(r.GetBounds().size, (Vec3{})) << "no sprite, no size";
    r.sprite = MakeSprite(100, 200);
    Bounds b = r.GetBounds();
    EXPECT_EQ(b.center, (Vec3{1, 1, 0}));
    // The sizes follow from 100 pixels per unit: 100 / 100 * 2 = 2 wide and 200 / 100 * 0.5 = 1
    // high.
    EXPECT_EQ(b.size, (Vec3{2, 1, 0}));
    r.sprite = MakeSprite(100, 200, {0, 0});
    b = r.GetBounds();
    EXPECT_EQ(b.Min(), (Vec3{1, 1, 0}));
    o.GetTransform().SetLocalRotationZ(90);
    b = r.GetBounds();
    // A quarter turn swaps width and height, since the bounds stay aligned to the axes.
    EXPECT_NEAR(b.size.x, 1, 1e-5f);
    EXPECT_NEAR(b.size.y, 2, 1e-5f);
}

TEST_F(Spatial, CameraMapsWorldToScreenAndBack) {
    GameObject& eye = GameObject::Create("camera");
    eye.GetTransform().SetLocalPosition({10, 5, -10});
    auto& cam = eye.AddComponent<Camera>();
    // This is half the view's height in units: 667 pixels over 6.67 units makes 100 pixels per
    // unit. The screen point (100, 200) thus lies at x = 10 - 2.75 = 7.25 and y = 5 + 4.67 = 9.67.
    cam.orthographicSize = 6.67f;
    const int w = 750, h = 1334;
    EXPECT_EQ(cam.WorldToScreenPoint({10, 5, 0}, w, h), (Vec2{375, 667}));
    const Vec2 top = cam.WorldToScreenPoint({10, 5 + 6.67f, 0}, w, h);
    EXPECT_NEAR(top.y, 0, 1e-3f) << "top of the view is screen row 0";
    const Vec3 back = cam.ScreenToWorldPoint({100, 200}, w, h);
    const Vec2 again = cam.WorldToScreenPoint(back, w, h);
    EXPECT_NEAR(again.x, 100, 1e-3f);
    EXPECT_NEAR(again.y, 200, 1e-3f);

    EXPECT_EQ(Camera::Main(), &cam);
    GameObject& second = GameObject::Create("second");
    auto& other = second.AddComponent<Camera>();
    // Hiding the object takes its camera out of the running, and Main() moves on to the one still
    // active.
    eye.SetActive(false);
    EXPECT_EQ(Camera::Main(), &other);
}

// The collider keeps its default size, and order has no effect when there is no renderer to carry
// it.
GameObject& Box(const char* name, Vec3 at, int order, bool withRenderer = true) {
    GameObject& o = GameObject::Create(name);
    o.GetTransform().SetLocalPosition(at);
    o.AddComponent<BoxCollider2D>();
    if (withRenderer) o.AddComponent<SpriteRenderer>().sortingOrder = order;
    return o;
}

TEST_F(Spatial, PointQueryPicksTheTopmostCollider) {
    GameObject& low = Box("low", {0, 0, 0}, 1);
    GameObject& high = Box("high", {0.5f, 0, 0}, 5);
    GameObject& plain = Box("plain", {-0.3f, 0, 0}, 0, false);
    struct Case {
        Vec2 point;
        GameObject* expected;
    };
    // With boxes one unit wide, low spans x -0.5 to 0.5, high 0 to 1 and plain -0.8 to 0.2, which
    // gives the overlaps below.
    const Case cases[] = {
        {{0.1f, 0}, &high},   // all three overlap here: highest order
        {{-0.2f, 0}, &low},    // low (1) over plain (0)
        {{-0.7f, 0}, &plain},  // only plain
        {{5, 5}, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(Physics2D::OverlapPoint(c.point), c.expected) << c.point.x;
    // The full list comes topmost first, and the collider without a renderer ranks last.
    EXPECT_EQ(Physics2D::OverlapPointAll({0.1f, 0}), (std::vector<GameObject*>{&high, &low, &plain}));

    high.SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0}), &low);
    GameObject& twin = Box("twin", {0, 0, 0}, 1);
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0}), &twin) << "equal orders: the later collider";
}

TEST_F(Spatial, ColliderFollowsScaleRotationAndOffset) {
    GameObject& o = GameObject::Create("o");
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = {2, 1};
    box.offset = {1, 0};
    o.GetTransform().SetLocalRotationZ(90);  // the box now spans y 0..2, x -0.5..0.5
    EXPECT_TRUE(box.OverlapPoint({0, 1.9f}));
    // Without the rotation this point would be inside, as the box would span x 0 to 2.
    EXPECT_FALSE(box.OverlapPoint({1.5f, 0}));
    o.GetTransform().SetLocalScale({2, 2, 1});
    // Scale stretches the offset as well as the size: the box now spans y 0 to 4 and x -1 to 1.
    EXPECT_TRUE(box.OverlapPoint({0.9f, 3.9f}));
}

}  // namespace
}  // namespace pawpath::testing
