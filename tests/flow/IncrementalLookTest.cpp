// Drawing only what changed must look exactly like drawing everything: the bot plays two levels
// (matches, slides, the clear screen, the next level's scene) at three screen shapes, and every
// frame is also drawn whole from the same draws and compared pixel for pixel.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "app/App.h"
#include "platform/sdl/Canvas.h"

namespace pawpath {
namespace {

class IncrementalLook : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(IncrementalLook, EveryFrameMatchesAWholeRedraw) {
    sdl::test::TempDir dir;
    Options o;
    o.headless = true;
    o.autoplay = true;
    o.levels = 2;
    o.frames = 9000;  // a bound, far beyond two short levels
    o.fixedDt = 1.0f / 60;
    o.seed = 3;
    o.dataDir = (dir.Path() / "data").string();
    o.servicesFile = (dir.Path() / "no-services.json").string();
    o.screenWidth = GetParam().first;
    o.screenHeight = GetParam().second;
    App app(o);
    ASSERT_EQ(app.Start(), 0);
    ASSERT_TRUE(app.Canvas().Incremental());
    app.Canvas().SetVerify(true);
    long long frame = 0;
    while (app.Frame()) {
        // Halfway, the frame is disturbed from outside (as a window's would be on a resize).
        if (++frame == 200) app.Canvas().Invalidate();
    }
    const sdl::Canvas::Redraws facts = app.Canvas().RedrawFacts();  // the canvas goes with Finish
    app.Finish();
    EXPECT_GT(facts.verified, 400);
    EXPECT_EQ(facts.mismatched, 0) << facts.pixelsOff << " pixels off over " << facts.verified << " frames";
    // Most frames draw a small part of the screen.
    EXPECT_LT(facts.drawnShare / double(facts.frames), 0.5);
    EXPECT_GE(facts.whole, 2);
}

INSTANTIATE_TEST_SUITE_P(Shapes, IncrementalLook,
                         ::testing::Values(std::pair{360, 640}, std::pair{390, 844}, std::pair{480, 640}));

}  // namespace
}  // namespace pawpath
