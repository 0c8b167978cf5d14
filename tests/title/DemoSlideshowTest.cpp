/*
 * Plays the title's demo pages on an engine stepped by hand and judges them by the alpha of their
 * widgets. A test builds the pages, runs to a chosen moment and asks which single page is fully
 * visible. Expected times follow one rhythm: a start at 0.5 s, a 1 s fade-in, 2.5 s at full
 * strength, a 1 s fade-out, then the next page, so a new page begins every 4.5 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/KeyValueStore.h"
#include "platform/ui/Widget.h"
#include "screens/TitleManager.h"

namespace pawpath::testing {
namespace {

// A title with only its demo: `pages` pages of two widgets each, authored fully visible.
class DemoSlideshow : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60;

    // The pages go into widgets in order, so an index there is a page number. The manager is added
    // last, once its parent object has its children.
    void Build(int pages) {
        GameObject& parent = GameObject::Create("ParentDemo");
        for (int p = 0; p < pages; ++p) {
            GameObject& page = GameObject::Create("Page", &parent);
            widgets.push_back({&GameObject::Create("Picture", &page).AddComponent<Widget>(),
                               &GameObject::Create("Caption", &page).AddComponent<Widget>()});
        }
        GameObject::Create("TitleManager").AddComponent<TitleManager>()._parentDemo = &parent;
    }
    // Steps until the time is reached. The small margin keeps rounding in the summed steps from
    // adding one frame too many.
    void RunUntil(double seconds) {
        while (engine.Timing().time + 1e-6 < seconds) engine.Step(kStep);
    }
    // The page whose widgets are all fully shown while every other widget is hidden; -1 for none.
    int ShownPage() const {
        // Negative results keep failures apart: -1 means everything is hidden, -2 that several
        // pages are shown at once, and -3 that some page is part-way through a fade.
        int shown = -1;
        for (std::size_t p = 0; p < widgets.size(); ++p) {
            const bool on = widgets[p][0]->alpha > 0.999f && widgets[p][1]->alpha > 0.999f;
            const bool off = widgets[p][0]->alpha < 0.001f && widgets[p][1]->alpha < 0.001f;
            if (on) shown = shown == -1 ? static_cast<int>(p) : -2;
            else if (!off) return -3;  // half-faded
        }
        return shown;
    }

    ScopedSharedStore store;
    Engine engine;
    std::vector<std::vector<Widget*>> widgets;
};

// Samples at 3.0, 7.5, 12.0 s and so on, each 2.5 s after a page starts to fade in and 1 s before
// it starts to fade out.
TEST_F(DemoSlideshow, ShowsTheSecondPageFirstThenEachInTurn) {
    struct Case {
        int pages;
        std::vector<int> shown;  // mid-way through the first five showings
    };
    // Three pages begin at index 1 and wrap around after 2. A single page follows itself, and with
    // none the demo must idle without logging an error.
    const Case cases[] = {{3, {1, 2, 0, 1, 2}}, {1, {0, 0, 0, 0, 0}}, {0, {-1, -1, -1, -1, -1}}};
    for (const auto& c : cases) {
        // The pointers belong to the previous case's scene, so they are dropped before new pages
        // are built.
        widgets.clear();
        Engine fresh;  // each case on a scene of its own, from time 0
        Log::Capture log;
        Build(c.pages);
        fresh.Step(kStep);
        EXPECT_EQ(ShownPage(), -1) << c.pages << " pages: all hidden from the first frame";
        std::vector<int> shown;
        for (int k = 0; k < 5; ++k) {
            while (fresh.Timing().time + 1e-6 < 3.0 + 4.5 * k) fresh.Step(kStep);
            shown.push_back(ShownPage());
        }
        EXPECT_EQ(shown, c.shown) << c.pages << " pages";
        for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

// Follows page 1 through its whole cycle: fading in from 0.5 to 1.5 s, held until 4.0 s and gone
// by 5.0 s. The checks sit a little before or after each change, to leave room for whole frames.
TEST_F(DemoSlideshow, APageFadesInOverOneSecondAndOutBeforeTheNext) {
    Build(3);
    RunUntil(0.5 + 0.5);
    EXPECT_GT(widgets[1][0]->alpha, 0.2f);
    EXPECT_LT(widgets[1][0]->alpha, 0.95f) << "half-way through the fade-in";
    RunUntil(1.5 + 0.05);
    EXPECT_EQ(ShownPage(), 1);
    RunUntil(4.0 - 0.05);
    EXPECT_EQ(ShownPage(), 1) << "shown for 3.5 s including the fade-in";
    RunUntil(5.0 - 0.02);
    EXPECT_LT(widgets[1][0]->alpha, 0.1f) << "faded out in 1 s";
    // Fades do not overlap: page 2 is still at zero here and is complete only after its own
    // second, at 6.0 s.
    EXPECT_FLOAT_EQ(widgets[2][0]->alpha, 0) << "the next page waits for the fade-out";
    RunUntil(6.0 + 0.05);
    EXPECT_EQ(ShownPage(), 2);
}

}  // namespace
}  // namespace pawpath::testing
