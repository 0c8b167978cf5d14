/*
 * Loads pictures by name and checks the sprites that come out: their pixels, their size in units,
 * their names, and the error line when nothing can be loaded. The fixture builds a headless
 * display, the resources on top of it, and a ScopedGraphics over both, which LoadSprite relies on
 * without being handed it. Prefabs go one step further, from registered names through a builder
 * callback to instantiated objects.
 */
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/render/Graphics.h"
#include "platform/render/SpriteLoading.h"
#include "platform/sdl/Display.h"
#include "platform/services/Log.h"

namespace pawpath {
namespace {

class SpriteLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        display = sdl::Display::Open({.width = 64, .height = 64, .headless = true});
        ASSERT_NE(display, nullptr);
        resources = std::make_unique<sdl::Resources>(display.get(), nullptr);
        graphics = std::make_unique<ScopedGraphics>(display.get(), resources.get(), nullptr);
    }

    // Declared in the order they are built. Destruction runs backwards, so the graphics go before
    // the resources and the display whose plain pointers they were given.
    std::unique_ptr<sdl::Display> display;
    std::unique_ptr<sdl::Resources> resources;
    std::unique_ptr<ScopedGraphics> graphics;
};

TEST_F(SpriteLoadingTest, APictureBecomesASpriteAtTwoHundredPixelsAUnitNamedAfterItsFile) {
    const auto sprite = LoadSprite("Tiles/Tile_Blue_01");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "Tile_Blue_01");
    EXPECT_EQ(sprite->width, 200);
    EXPECT_EQ(sprite->height, 224);
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 200);
    EXPECT_FLOAT_EQ(sprite->SizeInUnits().x, 1.0f);
    EXPECT_FLOAT_EQ(sprite->SizeInUnits().y, 1.12f);
    // Design size counts 100 to a unit: 200 pixels at 200 a unit are 1 unit, hence 100.
    EXPECT_FLOAT_EQ(DesignSize(*sprite).x, 100);
    EXPECT_NE(sprite->texture, nullptr);
}

TEST_F(SpriteLoadingTest, PicturesLoadedAtTheScreensScaleKeepTheirSizeInUnits) {
    // All three results fit the width over 1500, capped at 1: 750 gives 0.5, 1080 gives 0.72, and
    // 3000 would give 2.
    EXPECT_FLOAT_EQ(PictureScaleForScreen(750, 1334), 0.5f);
    EXPECT_NEAR(PictureScaleForScreen(1080, 2340), 0.72f, 1e-6);
    EXPECT_FLOAT_EQ(PictureScaleForScreen(3000, 6000), 1.0f);
    // Has to precede the load, as the scale decides how many pixels the sprite gets.
    resources->SetPictureScale(0.5f);
    const auto sprite = LoadSprite("Tiles/Tile_Blue_01");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width, 100);
    EXPECT_EQ(sprite->height, 112);
    // Half the pixels still span one unit, so the sprite's pixels per unit must have halved along
    // with them.
    EXPECT_FLOAT_EQ(sprite->SizeInUnits().x, 1.0f);
    EXPECT_FLOAT_EQ(sprite->SizeInUnits().y, 1.12f);
    EXPECT_FLOAT_EQ(DesignSize(*sprite).y, 112);
}

TEST_F(SpriteLoadingTest, MissingOrEscapingNamesGiveNothingAfterAnErrorLine) {
    for (std::string_view name : {"Tiles/NoSuchTile", "../CREDITS"}) {
        // A new capture for each name, so the first name's error line cannot satisfy the check for
        // the second.
        Log::Capture capture;
        EXPECT_EQ(LoadSprite(name), nullptr) << name;
        EXPECT_FALSE(capture.Lines().empty()) << name;
    }
}

TEST(SpriteLoading, WithoutGraphicsNothingLoadsAndTheErrorSaysWhy) {
    ScopedGraphics none(nullptr, nullptr, nullptr);
    Log::Capture capture;
    EXPECT_EQ(LoadSprite("Animals/Bat"), nullptr);
    EXPECT_TRUE(capture.ContainsError("No graphics to load the picture Animals/Bat"));
}

TEST_F(SpriteLoadingTest, SpritePrefabsCarryTheirPictureAndWhatTheBuilderAdds) {
    Engine engine;
    constexpr std::array<std::string_view, 2> names{"Bat", "Owl"};
    int built = 0;
    RegisterSpritePrefabs("Animals", names, [&](GameObject& root, SpriteRenderer& renderer) {
        renderer.sortingOrder = 110;
        root.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
        ++built;
    });
    for (std::string_view name : names) {
        GameObject* animal = GameObject::Instantiate("Animals/" + std::string(name));
        ASSERT_NE(animal, nullptr) << name;
        // The object is named "Bat", without the folder that was part of the prefab's key.
        EXPECT_EQ(animal->Name(), name);
        const auto* renderer = animal->GetComponent<SpriteRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->sprite, nullptr);
        EXPECT_EQ(renderer->sprite->name, name);
        EXPECT_EQ(renderer->sortingOrder, 110);
        EXPECT_FLOAT_EQ(animal->GetTransform().LocalScale().x, 0.5f);
    }
    EXPECT_EQ(built, 2);
}

}  // namespace
}  // namespace pawpath
