/*
 * Builds small scenes of coloured squares and checks where and in what order WorldPass draws them.
 * Geometry is checked on the value WorldPass::Place returns, without drawing; order, blending and
 * clearing are checked by drawing on a headless display, saving a PNG and reading single pixels
 * back. The counters DrawnLastFrame and ClearedLastFrame describe the latest draw, so they are
 * read after it. Each test opens the display first, since textures, canvas and captures depend on
 * it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/render/SpriteLoading.h"
#include "platform/render/WorldPass.h"
#include "platform/sdl/Canvas.h"
#include "platform/sdl/Display.h"

namespace pawpath {
namespace {

using sdl::Rgba;

// Members are destroyed in reverse order of declaration: the canvas goes before the display it was
// built on, and the temporary folder goes last.
class WorldPassTest : public ::testing::Test {
protected:
    void Open(int width, int height) {
        display = sdl::Display::Open({.width = width, .height = height, .headless = true});
        // ASSERT leaves this helper at once, so the canvas is not built from a null display.
        ASSERT_NE(display, nullptr);
        canvas = std::make_unique<sdl::Canvas>(*display);
    }

    // A sprite of one colour, `w` x `h` pixels at `ppu` pixels per unit.
    std::shared_ptr<const Sprite> Square(Rgba colour, int w, int h, float ppu) {
        const std::vector<Rgba> pixels(std::size_t(w * h), colour);
        return MakeSprite(display->CreateTexture(w, h, pixels), "square", ppu);
    }

    Camera& MakeCamera(float size, Color background = Color::Black()) {
        auto& camera = GameObject::Create("Main Camera").AddComponent<Camera>();
        // Half the height of the view in units: size 50 shows 100 units, one pixel a unit on a
        // screen 100 pixels high.
        camera.orthographicSize = size;
        camera.backgroundColor = background;
        return camera;
    }

    SpriteRenderer& Put(std::shared_ptr<const Sprite> sprite, Vec3 at, int order) {
        GameObject& o = GameObject::Create("sprite");
        o.GetTransform().SetPosition(at);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = std::move(sprite);
        r.sortingOrder = order;
        return r;
    }

    // Each call draws a new frame and overwrites the same PNG. A call streamed into a failure
    // message runs only when its check fails, so it does not disturb the counters of a passing
    // test.
    Rgba DrawAndRead(int x, int y) {
        pass.Draw(*canvas, display->Width(), display->Height());
        const auto file = dir.Path() / "frame.png";
        EXPECT_TRUE(display->SaveCapture(file.string()));
        sdl::test::Picture picture(file);
        return picture.At(x, y);
    }

    sdl::test::TempDir dir;
    std::unique_ptr<sdl::Display> display;
    std::unique_ptr<sdl::Canvas> canvas;
    Engine engine;
    WorldPass pass;
};

// The design screen: camera size 6.67 over 1334 pixels is 100 pixels a unit; a 20 x 10 picture at
// 20 pixels a unit is 1 x 0.5 units, 100 x 50 pixels.
TEST_F(WorldPassTest, PlacesSpritesThroughTheCameraWithTheirTransformPivotAndFlips) {
    Open(750, 1334);
    const auto picture = Square({255, 255, 255, 255}, 20, 10, 20);
    struct Case {
        const char* what;
        Vec3 position;
        float degrees;
        Vec3 scale;
        Vec2 pivot;
        bool flipX;
        Vec3 eye;
        float cameraSize;
        sdl::PointF centre;
        sdl::SizeF size;
        float drawnDegrees;
    };
    // At 100 pixels a unit the centre is x = 375 + 100 * (position - eye) and y = 667 - 100 *
    // (position - eye), as screen y runs down. A bottom-left pivot puts the centre (0.5, 0.25)
    // units away, at (425, 642); flipping negates the x part, giving 325; a 90 degree turn makes
    // the offset (-0.25, 0.5), giving (350, 617). Angles change sign because the scene turns
    // anticlockwise and the canvas clockwise. A negative scale gives a negative size, not a flip.
    const Case cases[] = {
        {"at the origin", {0, 0}, 0, {1, 1, 1}, {0.5f, 0.5f}, false, {}, 6.67f, {375, 667}, {100, 50}, 0},
        {"moved", {1, 2}, 0, {1, 1, 1}, {0.5f, 0.5f}, false, {}, 6.67f, {475, 467}, {100, 50}, 0},
        {"turned", {0, 0}, 90, {1, 1, 1}, {0.5f, 0.5f}, false, {}, 6.67f, {375, 667}, {100, 50}, -90},
        {"mirrored by scale", {0, 0}, 0, {2, -1, 1}, {0.5f, 0.5f}, false, {}, 6.67f, {375, 667}, {200, -50}, 0},
        {"bottom-left pivot", {0, 0}, 0, {1, 1, 1}, {0, 0}, false, {}, 6.67f, {425, 642}, {100, 50}, 0},
        {"flipped about its pivot", {0, 0}, 0, {1, 1, 1}, {0, 0}, true, {}, 6.67f, {325, 642}, {100, 50}, 0},
        {"pivot turned", {0, 0}, 90, {1, 1, 1}, {0, 0}, false, {}, 6.67f, {350, 617}, {100, 50}, -90},
        {"camera moved (a shake)", {1, 0}, 0, {1, 1, 1}, {0.5f, 0.5f}, false, {1, 0}, 6.67f, {375, 667}, {100, 50}, 0},
        {"camera zoomed in", {0, 0}, 0, {1, 1, 1}, {0.5f, 0.5f}, false, {}, 3.335f, {375, 667}, {200, 100}, 0},
    };
    for (const Case& c : cases) {
        Camera& camera = MakeCamera(c.cameraSize);
        camera.GetTransform().SetPosition(c.eye);
        // A copy for each case, so that setting the pivot leaves the shared picture untouched.
        auto sprite = std::make_shared<Sprite>(*picture);
        sprite->pivot = c.pivot;
        SpriteRenderer& r = Put(sprite, c.position, 0);
        r.GetTransform().SetRotationZ(c.degrees);
        r.GetTransform().SetLocalScale(c.scale);
        r.flipX = c.flipX;
        const auto draw = WorldPass::Place(r, camera, 750, 1334);
        ASSERT_TRUE(draw.has_value()) << c.what;
        EXPECT_NEAR(draw->centre.x, c.centre.x, 0.1) << c.what;
        EXPECT_NEAR(draw->centre.y, c.centre.y, 0.1) << c.what;
        EXPECT_NEAR(draw->size.w, c.size.w, 0.1) << c.what;
        EXPECT_NEAR(draw->size.h, c.size.h, 0.1) << c.what;
        EXPECT_FLOAT_EQ(draw->degrees, c.drawnDegrees) << c.what;
        EXPECT_EQ(draw->flip, c.flipX ? sdl::Flip::Horizontal : sdl::Flip::None) << c.what;
        GameObject::DestroyImmediate(&camera.GetGameObject());
        GameObject::DestroyImmediate(&r.GetGameObject());
    }
}

TEST_F(WorldPassTest, ChildrenFollowTheirParentsScaleAndTheTintCarriesAlpha) {
    Open(750, 1334);
    Camera& camera = MakeCamera(6.67f);
    GameObject& parent = GameObject::Create("parent");
    parent.GetTransform().SetLocalScale({2, 2, 1});
    SpriteRenderer& r = Put(Square({255, 255, 255, 255}, 20, 10, 20), {}, 0);
    r.GetGameObject().SetParent(&parent, false);
    // The parent's scale applies to the offset as well: local x 1 becomes 2 units, so the centre
    // is 375 + 200 = 575.
    r.GetTransform().SetLocalPosition({1, 0, 0});
    r.color = {1, 0.5f, 0, 0.5f};
    const auto draw = WorldPass::Place(r, camera, 750, 1334);
    ASSERT_TRUE(draw.has_value());
    EXPECT_NEAR(draw->centre.x, 575, 0.1);
    EXPECT_NEAR(draw->size.w, 200, 0.1);
    EXPECT_NEAR(draw->size.h, 100, 0.1);
    EXPECT_EQ(draw->tint, (Rgba{255, 128, 0, 128}));
}

// One pixel a unit: 20 x 20 squares, all covering the centre of a 100 x 100 screen.
TEST_F(WorldPassTest, HigherSortingOrdersDrawOverLowerAndEqualOrdersInCreationOrder) {
    Open(100, 100);
    MakeCamera(50, {0.2f, 0.2f, 0.2f});
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, yellow{255, 255, 0, 255};
    SpriteRenderer& first = Put(Square(red, 20, 20, 1), {}, 5);
    Put(Square(green, 20, 20, 1), {}, 2);
    Put(Square(blue, 20, 20, 1), {}, 5);  // same order as red, made later: on top
    // Both yellow squares have the highest orders, so either would cover the centre if a disabled
    // renderer or an inactive object were drawn.
    Put(Square(yellow, 20, 20, 1), {}, 9).SetEnabled(false);
    Put(Square(yellow, 20, 20, 1), {}, 10).GetGameObject().SetActive(false);

    EXPECT_TRUE(sdl::test::Near(DrawAndRead(50, 50), blue)) << sdl::test::ToString(DrawAndRead(50, 50));
    // Red, green and blue: squares covered by others still count.
    EXPECT_EQ(pass.DrawnLastFrame(), 3);
    EXPECT_TRUE(sdl::test::Near(DrawAndRead(2, 2), {51, 51, 51, 255}));  // the camera's background

    // Changed after a frame was drawn, so the pass must look at the orders again for each frame.
    first.sortingOrder = 6;
    EXPECT_TRUE(sdl::test::Near(DrawAndRead(50, 50), red));
}

// A full-screen opaque backdrop makes the clear unnecessary; once it is see-through the clear
// must come back, or the last frame would show through it.
TEST_F(WorldPassTest, ASeeThroughBackdropShowsTheCameraColourNotTheLastFrame) {
    Open(100, 100);
    MakeCamera(50, {1, 0, 0});
    SpriteRenderer& backdrop = Put(Square({0, 255, 0, 255}, 100, 100, 1), {}, -10);
    EXPECT_TRUE(sdl::test::Near(DrawAndRead(10, 10), {0, 255, 0, 255}));
    backdrop.color = {1, 1, 1, 0.5f};
    // Half green over red gives about (127, 128, 0). With the green frame before it still
    // underneath, red would be near 0.
    EXPECT_TRUE(sdl::test::Near(DrawAndRead(10, 10), {127, 128, 0, 255}, 4))
        << sdl::test::ToString(DrawAndRead(10, 10));
    backdrop.GetGameObject().SetActive(false);
    EXPECT_TRUE(sdl::test::Near(DrawAndRead(10, 10), {255, 0, 0, 255}));
}

// A backdrop fitted to the screen lands a float's error short of it (1079.54 of 1080 pixels):
// that still covers, a pixel short does not.
TEST_F(WorldPassTest, ABackdropUnderHalfAPixelShortStillCoversTheScreen) {
    Open(100, 100);
    MakeCamera(50, {1, 0, 0});
    SpriteRenderer& backdrop = Put(Square({0, 255, 0, 255}, 100, 100, 1), {}, -10);
    // The margin holds for each edge: 0.9954 and 0.992 leave 0.23 and 0.4 pixels bare on either
    // side, so no clear is needed; 0.98 leaves a whole pixel and the clear comes back.
    const struct {
        float scale;
        bool cleared;
    } cases[] = {{1.0f, false}, {0.9954f, false}, {1.0f - 0.8f / 100, false}, {0.98f, true}};
    for (const auto& c : cases) {
        // The height grows by what the width loses (0.98 goes with 1.02), so only the left and
        // right edges can fall short.
        backdrop.GetTransform().SetLocalScale({c.scale, 2 - c.scale, 1});
        DrawAndRead(50, 50);
        EXPECT_EQ(pass.ClearedLastFrame(), c.cleared) << "scale " << c.scale;
    }
}

TEST_F(WorldPassTest, WithoutACameraOnlyTheClearColourIsDrawn) {
    Open(100, 100);
    Put(Square({255, 0, 0, 255}, 20, 20, 1), {}, 0);
    EXPECT_TRUE(sdl::test::Near(DrawAndRead(50, 50), {0, 0, 0, 255}));
    EXPECT_EQ(pass.DrawnLastFrame(), 0);
}

}  // namespace
}  // namespace pawpath
