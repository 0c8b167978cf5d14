#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <memory>
#include <vector>

#include "UiFixture.h"
#include "platform/render/Graphics.h"
#include "platform/sdl/Canvas.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Resources.h"
#include "platform/sdl/Texture.h"
#include "platform/ui/Label.h"
#include "platform/ui/UISprite.h"

namespace pawpath::testing {
namespace {

using Pixels = std::vector<std::uint32_t>;

// A screen built hidden and prepared ahead (UISystem::Prepare) is shown long after: from its
// first frame on screen it must look exactly as the same screen never prepared does, frame by
// frame (a copy made ahead is drawn from only once its size has stayed, as one made then is),
// and what it shows is not made again when it appears.
class PreparedScreenTest : public UiTest {
protected:
    void SetUp() override {
        display = sdl::Display::Open({.width = 750, .height = 1334, .headless = true});
        ASSERT_NE(display, nullptr);
        resources = std::make_unique<sdl::Resources>(display.get(), nullptr);
        graphics = std::make_unique<ScopedGraphics>(display.get(), resources.get(), nullptr);
    }
    void TearDown() override { graphics.reset(); }

    // A scaled picture and a line of text, hidden.
    GameObject& BuildHidden() {
        GameObject& root = GameObject::Create("Strip");
        UISprite& picture = Make<UISprite>("Picture", {0, 0}, &root);
        EXPECT_TRUE(picture.SetSprite("Buttons/Btn_Play"));
        picture.size = {300, 280};
        picture.alpha = 0.8f;  // not the picture's own size: drawn scaled, or from a copy
        Label& text = Make<Label>("Text", {400, 80}, &root);
        text.SetText("Ready when you are");
        text.look.points = 44;
        text.offset = {0, -200};
        root.SetActive(false);
        return root;
    }

    // `frames` frames drawn on a canvas of their own, the strip shown after `hiddenFrames`.
    std::vector<Pixels> Run(GameObject& root, bool prepare, int hiddenFrames, int frames, std::size_t& rendersWhenShown,
                           std::size_t& rendersAtEnd) {
        sdl::Canvas canvas(*display);
        std::vector<sdl::TexturePtr> keep;
        if (prepare) UISystem::Prepare(root, canvas, resources.get(), keep);
        const auto draw = [&] {
            canvas.Clear({10, 20, 30, 255});
            ui.Draw(canvas, resources.get(), display.get());
            canvas.EndFrame();
            display->Present();
        };
        // Meanwhile the screen shows other things, which new texts and sizes: the caches sweep.
        Label& ticker = Make<Label>("Ticker", {300, 60});
        UISprite& pulse = Make<UISprite>("Pulse", {60, 60});
        pulse.SetSprite("Buttons/Btn_Play");
        for (int i = 0; i < hiddenFrames; ++i) {
            ticker.SetText("waited " + std::to_string(i));
            pulse.size = {60.0f + float(i % 40), 60.0f};
            Frame();
            draw();
        }
        GameObject::DestroyImmediate(&ticker.GetGameObject());
        GameObject::DestroyImmediate(&pulse.GetGameObject());
        root.SetActive(true);
        rendersWhenShown = canvas.TextRenders();
        std::vector<Pixels> shown;
        for (int i = 0; i < frames; ++i) {
            Frame();
            draw();
            const sdl::Display::FrameView view = display->FramePixels();
            Pixels pixels;
            for (int y = 0; y < display->Height(); ++y)
                pixels.insert(pixels.end(), view.pixels + y * view.pitchPixels,
                              view.pixels + y * view.pitchPixels + display->Width());
            shown.push_back(std::move(pixels));
        }
        rendersAtEnd = canvas.TextRenders();
        root.SetActive(false);
        return shown;
    }

    std::unique_ptr<sdl::Display> display;
    std::unique_ptr<sdl::Resources> resources;
    std::unique_ptr<ScopedGraphics> graphics;
};

TEST_F(PreparedScreenTest, LooksFrameByFrameAsOneNeverPreparedAndMakesNothingWhenShown) {
    GameObject& root = BuildHidden();
    const int frames = 2 * static_cast<int>(sdl::ResizeCache::kSteadyFrames);
    std::size_t plainWhenShown = 0, plainAtEnd = 0, preparedWhenShown = 0, preparedAtEnd = 0;
    const std::vector<Pixels> plain = Run(root, false, 0, frames, plainWhenShown, plainAtEnd);
    // Longer hidden than the caches keep what is not drawn.
    const int idle = static_cast<int>(sdl::kIdleFrames + 2 * sdl::kSweepFrames);
    const std::vector<Pixels> prepared = Run(root, true, idle, frames, preparedWhenShown, preparedAtEnd);
    ASSERT_EQ(plain.size(), prepared.size());
    EXPECT_FALSE(plain.front() == plain.back()) << "the picture is drawn scaled first, from its copy later";
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_TRUE(plain[i] == prepared[i]) << "frame " << i << " shown";
    EXPECT_GT(plainAtEnd, plainWhenShown) << "shown unprepared, its text is rendered then";
    EXPECT_GT(preparedWhenShown, 0u);
    EXPECT_EQ(preparedAtEnd, preparedWhenShown) << "prepared, nothing is rendered when it appears";
}

}  // namespace
}  // namespace pawpath::testing
