// Drawing only what changed must look exactly like drawing everything: the bot plays two levels
// (matches, slides, the clear screen, the next level's scene) at three screen shapes, and every
// frame is also drawn whole from the same draws and compared pixel for pixel. The same over
// levels long enough for an interstitial at each clear screen, where the ad hides the board and
// the clear screen under it and they are not drawn at all.
#include <gtest/gtest.h>

#include <fstream>

#include "FlowFixture.h"
#include "app/App.h"
#include "core/CommonDefine.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"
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

TEST(IncrementalLookWithAds, TheClearScreenAndTheInterstitialOverItMatchAWholeRedraw) {
    sdl::test::TempDir dir;
    const auto data = dir.Path() / "data";
    // Levels of about ten seconds each, so the interstitial's time rule lets one up at each end.
    Services::Start(DataFolder::Resolve(data.string()));
    CommonDefine::CurrentLevel(12);
    Services::Stop();
    const auto remote = dir.Path() / "remote.json";
    std::ofstream(remote) << R"({"title_ads_type": 2, "time_appear_title": 10, "ending_ads_type": 2,
                                 "time_appear_ending": 10, "reward_ads_type": 2, "banner_ads_type": 2})";
    Options o;
    o.headless = true;
    o.autoplay = true;
    o.levels = 2;
    o.frames = 9000;  // a bound, far beyond two levels
    o.fixedDt = 1.0f / 60;
    o.seed = 1;
    o.dataDir = data.string();
    o.remoteConfigUrl = "file://" + remote.string();
    o.screenWidth = 360;
    o.screenHeight = 780;
    App app(o);
    ASSERT_EQ(app.Start(), 0);
    app.Canvas().SetVerify(true);
    long long adFrames = 0, untouchedAdFrames = 0;
    long long untouchedBefore = 0;
    while (app.Frame()) {
        const long long untouched = app.Canvas().RedrawFacts().untouched;
        if (AdOverlay::AnyOnScreen()) {
            ++adFrames;
            untouchedAdFrames += untouched - untouchedBefore;
        }
        untouchedBefore = untouched;
    }
    const sdl::Canvas::Redraws facts = app.Canvas().RedrawFacts();
    app.Finish();
    EXPECT_EQ(facts.mismatched, 0) << facts.pixelsOff << " pixels off over " << facts.verified << " frames";
    // An ad was up, and while it stood still over the turning clear screen nothing was drawn.
    ASSERT_GT(adFrames, 60);
    EXPECT_GT(untouchedAdFrames, adFrames / 2);
}

INSTANTIATE_TEST_SUITE_P(Shapes, IncrementalLook,
                         ::testing::Values(std::pair{360, 640}, std::pair{390, 844}, std::pair{480, 640}));

}  // namespace
}  // namespace pawpath
