/*
 * Checks the components that fit a scene to the screen's shape, pick its background and hide
 * listed objects. Apart from the direct calls to SetScaleYBigger, the tests build their objects by
 * hand, fill in the component's fields and then call StartScene, which is when the component acts,
 * so a field set later would come too late. The shape is measured as height / (width * 1.7786666):
 * about 1 for the 750 x 1334 design, more for a taller screen. The expected numbers are worked out
 * here from that ratio.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/ui/Widget.h"
#include "screens/ActiveOnAndroid.h"
#include "screens/BgManager.h"
#include "screens/CameraMultiResolutionSupport.h"
#include "screens/RaiseUpYForiPhoneX.h"

namespace pawpath::testing {
namespace {

constexpr Screen kDesign{750, 1334};
constexpr Screen kFullHd{1080, 1920};  // scale 0.9995: not tall
constexpr Screen kTall{1080, 2340};    // scale 1.218

struct CameraCase {
    Screen screen;
    float expectedSize;
};

void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.screen.width << "x" << c.screen.height; }

class CameraSupport : public LayoutAdapters, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraSupport, WidensTheOrthographicViewOnlyOnTallScreens) {
    UseScreen(GetParam().screen);
    GameObject& main = GameObject::Create("Main Camera");
    Camera& camera = main.AddComponent<Camera>();
    camera.orthographicSize = 5;
    auto& support = main.AddComponent<CameraMultiResolutionSupport>();
    StartScene();
    // On the tall screen 5 * 1.218 = 6.09; the design and Full HD screens, at about 1 and 0.9995,
    // keep 5.
    EXPECT_NEAR(camera.orthographicSize, GetParam().expectedSize, 0.005f);
    EXPECT_TRUE(support._camera.Is(&camera));
    const Screen s = GetParam().screen;
    EXPECT_FLOAT_EQ(support._deviceScale, static_cast<float>(s.height) / (static_cast<float>(s.width) * 1.7786666f));
}

INSTANTIATE_TEST_SUITE_P(Layout, CameraSupport,
                         ::testing::Values(CameraCase{kDesign, 5}, CameraCase{kFullHd, 5}, CameraCase{kTall, 6.09f}));

TEST_F(LayoutAdapters, TallScreenSeesTheDesignWidthAndMoreHeight) {
    UseScreen(kTall);
    GameObject& main = GameObject::Create("Main Camera");
    Camera& camera = main.AddComponent<Camera>();
    camera.orthographicSize = 6.67f;  // the design canvas: 1334 px at 100 px a unit
    main.AddComponent<CameraMultiResolutionSupport>();
    StartScene();
    // The size is half the height: 6.67 * 1.218 = 8.125, so the view is 16.25 high and 16.25 *
    // 1080 / 2340 = 7.5 wide, the design's width.
    const Vec2 view = camera.ViewSize(kTall.width, kTall.height);
    EXPECT_NEAR(view.x, 7.5f, 0.01f);
    EXPECT_GT(view.y, 13.34f);
}

TEST_F(LayoutAdapters, CameraSupportWithoutACameraSaysSo) {
    UseScreen(kTall);
    GameObject::Create("Main Camera").AddComponent<CameraMultiResolutionSupport>();
    // Opened before StartScene, since the component looks for its camera and complains there.
    Log::Capture log;
    StartScene();
    EXPECT_TRUE(log.ContainsError("CameraMultiResolutionSupport: no camera on 'Main Camera'"));
}

struct RaiseCase {
    // Also the test's name in the suite, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    Screen screen;
    SupportType type;
    float factor;
    Vec3 position;  // world, the object is a root
    Vec3 scale;
    Vec3 expectedPosition;
    Vec3 expectedScale;
};

void PrintTo(const RaiseCase& c, std::ostream* os) { *os << c.name; }

class Raise : public LayoutAdapters, public ::testing::WithParamInterface<RaiseCase> {};

TEST_P(Raise, MovesOrStretchesForTheScreenShape) {
    const RaiseCase& c = GetParam();
    UseScreen(c.screen);
    GameObject& bar = GameObject::Create("bar");
    bar.GetTransform().SetPosition(c.position);
    bar.GetTransform().SetLocalScale(c.scale);
    auto& raise = bar.AddComponent<RaiseUpYForiPhoneX>();
    raise._supportType = c.type;
    raise._factorForIPhoneX = c.factor;
    StartScene();
    const Vec3 p = bar.GetTransform().Position();
    const Vec3 s = bar.GetTransform().LocalScale();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(p[axis], c.expectedPosition[axis], 1e-3f) << "position axis " << axis;
        EXPECT_NEAR(s[axis], c.expectedScale[axis], 1e-3f) << "scale axis " << axis;
    }
    StartScene();  // acts once only
    // A second stretch would show here as 1.218 * 1.218 = 1.484.
    EXPECT_NEAR(bar.GetTransform().LocalScale().y, c.expectedScale.y, 1e-3f);
    EXPECT_NEAR(bar.GetTransform().Position().y, c.expectedPosition.y, 1e-3f);
}

// 2340 / 1920.96 = 1.218 and 1920 / 1920.96 = 0.9995, the same ratio the camera test uses.
constexpr float kTallScale = 2340.0f / (1080.0f * 1.7786666f);
constexpr float kFullHdScale = 1920.0f / (1080.0f * 1.7786666f);

// A raise multiplies y by scale and factor, so a bar below zero goes further down (-5 to -6.09)
// and one above goes up (0.9 * 5 * 1.218 = 5.48). Stretching also lifts scales that stay below 1:
// a y of 0.5 would only reach 0.609 and ends at 1.
INSTANTIATE_TEST_SUITE_P(
    Layout, Raise,
    ::testing::Values(
        RaiseCase{"RaiseNotOnFullHd", kFullHd, SupportType::RaiseUpPositionY, 1, {0, -5, 0}, {1, 1, 1},
                  {0, -5, 0}, {1, 1, 1}},
        RaiseCase{"ScaleYNotOnFullHd", kFullHd, SupportType::SetScaleYBigger, 1, {0, 0, 0}, {1, 1, 1},
                  {0, 0, 0}, {1, 1, 1}},
        RaiseCase{"StretchOnFullHd", kFullHd, SupportType::ScaleDependingOnDevice, 1, {0, 0, 0}, {1, 1, 1},
                  {0, 0, 0}, {1 / kFullHdScale, 1, 1}},
        RaiseCase{"BottomBarGoesDown", kTall, SupportType::RaiseUpPositionY, 1, {2, -5, 0}, {1, 1, 1},
                  {2, -5 * kTallScale, 0}, {1, 1, 1}},
        RaiseCase{"TopBarGoesUpByFactor", kTall, SupportType::RaiseUpPositionY, 0.9f, {0, 5, 0}, {1, 1, 1},
                  {0, 0.9f * 5 * kTallScale, 0}, {1, 1, 1}},
        RaiseCase{"ScaleYBiggerOnTall", kTall, SupportType::SetScaleYBigger, 1, {0, 0, 0}, {2, 1, 1},
                  {0, 0, 0}, {2, kTallScale, 1}},
        RaiseCase{"StretchOnTall", kTall, SupportType::ScaleDependingOnDevice, 1, {0, 0, 0}, {1, 1, 0.7f},
                  {0, 0, 0}, {1, kTallScale, 0.7f}},
        RaiseCase{"StretchRaisesSmallScalesToOne", kTall, SupportType::ScaleDependingOnDevice, 1, {0, 0, 0},
                  {0.5f, 0.5f, 1}, {0, 0, 0}, {1, 1, 1}},
        RaiseCase{"NothingOnDesignScreen", kDesign, SupportType::RaiseUpPositionY, 1, {0, 3, 0}, {1, 1, 1},
                  {0, 3, 0}, {1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutAdapters, TopAnchorOffsetIsReplacedOnTallScreensOnly) {
    struct Case {
        Screen screen;
        float expectedOffset;
    };
    // Replaced, not scaled: -58 * 1.218 = -70.65, where scaling the authored -40 would give -48.7.
    const Case cases[] = {{kDesign, -40}, {kFullHd, -40}, {kTall, -58 * kTallScale}};
    for (const auto& c : cases) {
        UseScreen(c.screen);
        GameObject& bar = GameObject::Create("top bar");
        auto& widget = bar.AddComponent<Widget>();
        widget.SetAnchor(AnchorH::Center, AnchorV::Top, {12, -40});
        bar.AddComponent<RaiseUpYForiPhoneX>()._supportType = SupportType::RaiseDownForTopAnchor;
        // The same type on an object without a widget has no anchor to change and must leave the
        // position alone.
        GameObject& plain = GameObject::Create("not a widget");
        plain.GetTransform().SetLocalPosition({0, 3, 0});
        plain.AddComponent<RaiseUpYForiPhoneX>()._supportType = SupportType::RaiseDownForTopAnchor;
        StartScene();
        EXPECT_NEAR(widget.AnchorOffsetY(), c.expectedOffset, 0.01f) << c.screen.height;
        EXPECT_FLOAT_EQ(widget.offset.x, 12);
        EXPECT_EQ(plain.GetTransform().LocalPosition(), (Vec3{0, 3, 0}));
        // Both go before the next screen, so each round starts only its own pair.
        GameObject::DestroyImmediate(&bar);
        GameObject::DestroyImmediate(&plain);
    }
}

TEST_F(LayoutAdapters, RaiseUsesTheWorldYOfAChild) {
    UseScreen(kTall);
    GameObject& canvas = GameObject::Create("canvas");
    canvas.GetTransform().SetLocalPosition({0, -1, 0});
    GameObject& bar = GameObject::Create("bar", &canvas);
    bar.GetTransform().SetLocalPosition({0, -4, 0});
    // Type and factor stay at the component's defaults, which this test takes to be a raise by
    // factor 1. From world y -1 - 4 = -5 the bar reaches -6.09; scaling the local -4 would leave
    // it at -5.87.
    bar.AddComponent<RaiseUpYForiPhoneX>();
    StartScene();
    EXPECT_NEAR(bar.GetTransform().Position().y, -5 * kTallScale, 1e-3f);
}

TEST_F(LayoutAdapters, SetScaleYBiggerMultipliesOncePerCall) {
    UseScreen(kDesign);
    GameObject& panel = GameObject::Create("panel");
    auto& raise = panel.AddComponent<RaiseUpYForiPhoneX>();
    // The screen turns tall after the component is added and StartScene is not called, so the
    // scale has to come from the screen at the time of the call. Unlike the start, direct calls
    // add up: 1.218 * 1.218 = 1.484.
    UseScreen(kTall);
    raise.SetScaleYBigger();
    raise.SetScaleYBigger();
    EXPECT_NEAR(panel.GetTransform().LocalScale().y, kTallScale * kTallScale, 1e-4f);
}

class RandomBackground : public LayoutAdapters {
protected:
    static std::shared_ptr<const Sprite> Picture(std::string name) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = std::move(name);
        return sprite;
    }
    // The returned renderer belongs to the new object and is gone once that object is destroyed.
    // Its authored sprite is what a failed pick must leave in place.
    SpriteRenderer& MakeBackground(std::vector<std::shared_ptr<const Sprite>> pictures) {
        GameObject& bg = GameObject::Create("Background");
        auto& renderer = bg.AddComponent<SpriteRenderer>();
        renderer.sprite = Picture("authored");
        bg.AddComponent<BgManager>()._ListBg = std::move(pictures);
        return renderer;
    }
};

TEST_F(RandomBackground, PicksEveryPictureOfTheListOverSeeds) {
    std::set<std::string> seen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // Seeded before StartScene, where the pick is made, so the 40 draws are the same on each
        // run.
        Random::Seed(seed);
        SpriteRenderer& renderer = MakeBackground({Picture("BG_01"), Picture("BG_02"), Picture("BG_03")});
        StartScene();
        ASSERT_TRUE(renderer.sprite);
        seen.insert(renderer.sprite->name);
        GameObject::DestroyImmediate(&renderer.GetGameObject());
    }
    // An exact match: all three were picked and the authored sprite never stayed on.
    EXPECT_EQ(seen, (std::set<std::string>{"BG_01", "BG_02", "BG_03"}));
}

TEST_F(RandomBackground, AnEmptyListOrEntryIsOneErrorAndKeepsTheAuthoredPicture) {
    Log::Capture log;
    SpriteRenderer& none = MakeBackground({});
    // A list of one null entry, not an empty list; it gets its own message.
    SpriteRenderer& hole = MakeBackground({nullptr});
    StartScene();
    EXPECT_EQ(none.sprite->name, "authored");
    EXPECT_EQ(hole.sprite->name, "authored");
    EXPECT_TRUE(log.ContainsError("BgManager: no background picture in _ListBg on 'Background'"));
    EXPECT_TRUE(log.ContainsError("BgManager: an empty entry in _ListBg on 'Background'"));
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(LayoutAdapters, ActiveOnAndroidHidesOnlyTheListedObjects) {
    GameObject& iosOnly = GameObject::Create("restore purchases");
    GameObject& gone = GameObject::Create("gone");
    GameObject& shared = GameObject::Create("play");
    auto& filter = GameObject::Create("platform filter").AddComponent<ActiveOnAndroid>();
    filter._listActiveiOS = {&iosOnly, &gone};
    // Destroyed while still in the list: the filter has to get past the dead entry at start.
    GameObject::DestroyImmediate(&gone);
    StartScene();
    EXPECT_FALSE(iosOnly.ActiveSelf());
    EXPECT_TRUE(shared.ActiveSelf());
}

}  // namespace
}  // namespace pawpath::testing
