// The title's demo slideshow: pages fade in one after another, each shown for 3.5 s.
#include <cstddef>
#include <vector>

#include "platform/engine/Tweens.h"
#include "platform/ui/Widget.h"
#include "screens/TitleManager.h"

namespace pawpath {
namespace {

using Page = std::vector<Ref<Widget>>;

// Reads exactly two levels: each child of the parent is a page, and that page's direct children
// with a Widget are what fades. A page without widgets still keeps its slot, and a null parent
// gives no pages.
std::vector<Page> CollectPages(GameObject* parent) {
    std::vector<Page> pages;
    if (!parent) return pages;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        GameObject& page = parent->Child(i);
        Page& widgets = pages.emplace_back();
        for (int k = 0; k < page.ChildCount(); ++k)
            if (auto* widget = page.Child(k).GetComponent<Widget>()) widgets.emplace_back(widget);
    }
    return pages;
}

// A value of -1 for the shown page matches no index, so every page fades out. References that have
// become empty are skipped.
void FadePages(const std::vector<Page>& pages, int shown) {
    for (std::size_t i = 0; i < pages.size(); ++i)
        for (const auto& widget : pages[i])
            if (widget)
                FadeTo(*widget, static_cast<int>(i) == shown ? 1.0f : 0.0f, TitleManager::kDemoFadeSeconds);
}

}  // namespace

// With three pages, 0 leads to 1, 1 to 2 and 2 back to 0; with one page or none the result is 0.
int TitleManager::NextDemoPage(int page, int pageCount) {
    const int next = page + 1;
    return next >= pageCount ? 0 : next;
}

// Loops without an end of its own. The index advances before the first fade, so with several pages
// the show opens on index 1.
Routine TitleManager::DemoGame() {
    const std::vector<Page> pages = CollectPages(_parentDemo.Get());
    // All hidden at once, before the first frame is drawn.
    for (const auto& page : pages)
        for (const auto& widget : page)
            if (widget) {
                // A fade still running could overwrite the zero set next, so it is stopped first.
                Tweens::Kill(*widget);
                widget->alpha = 0;
            }
    int page = 0;
    co_await Wait(kDemoFirstWait);
    while (true) {
        page = NextDemoPage(page, static_cast<int>(pages.size()));
        FadePages(pages, page);
        // Counted from the start of the fade-in, so that fade is part of the shown time.
        co_await Wait(kDemoShownSeconds);
        FadePages(pages, -1);
        // Lets the fade-out finish before the next page starts to appear.
        co_await Wait(kDemoFadeSeconds);
    }
}

}  // namespace pawpath
