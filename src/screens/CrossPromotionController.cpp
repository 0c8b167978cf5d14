/*
 * Collects the strip's children, then runs a timed loop that asks the centring component to move
 * to the next one. The request does not change the current entry itself: that happens when the
 * component reports back through CenterOn, so timed steps and swipes share one path. The direction
 * is kept between steps.
 */
#include "screens/CrossPromotionController.h"

#include <string>

#include "platform/services/Log.h"
#include "screens/CrossPromotionPager.h"

namespace pawpath {

void CrossPromotionController::Awake() {
    GameObject& strip = GetGameObject();
    CenterOnChild = strip.GetComponent<pawpath::CenterOnChild>();
    ListGames.clear();
    for (int i = 0; i < strip.ChildCount(); ++i) ListGames.emplace_back(&strip.Child(i));
    if (!ListGames.empty()) CurrentTarget = ListGames.front().Get();
    // Without this subscription CurrentTarget would stay at the first entry and the pager would
    // keep asking for the same neighbour.
    if (CenterOnChild) CenterOnChild->onCenter.Set(this, &CrossPromotionController::CenterOn);

    // Authored mistakes: the strip then stays still.
    if (!CenterOnChild)
        Log::Error("CrossPromotionController: no CenterOnChild on '" + strip.Name() + "'; the strip stays still");
    else if (ListGames.size() < 2)
        Log::Error("CrossPromotionController: '" + strip.Name() + "' has " + std::to_string(ListGames.size()) +
                   " entries, at least 2 are needed; the strip stays still");
}

void CrossPromotionController::OnEnable() {
    // Each showing starts a new routine, so a full 5 s passes before the first step.
    if (CanPage()) StartCoroutine(Pager());  // hiding the strip stops it
}

Routine CrossPromotionController::Pager() {
    co_await WaitRealtime(kPageSeconds);
    while (true) {
        Page();
        co_await WaitRealtime(kPageSeconds);
    }
}

void CrossPromotionController::Page() {
    if (!CanPage()) return;
    // Stays -1 when the current entry is gone or not in the list; the paging rule then gives entry
    // 0 whichever way the strip was moving.
    int position = -1;
    for (std::size_t i = 0; i < ListGames.size(); ++i)
        if (ListGames[i] && ListGames[i] == CurrentTarget) position = static_cast<int>(i);
    const int next = NextPromotionEntry(position, static_cast<int>(ListGames.size()), FactorToNextTarget);
    // An entry that no longer exists is not centred; the strip waits for the next tick.
    if (GameObject* entry = ListGames[static_cast<std::size_t>(next)].Get()) CenterOnChild->CenterOn(*entry);
}

void CrossPromotionController::CenterOn(GameObject& go) { CurrentTarget = &go; }

void CrossPromotionController::RemapRefs(const CloneMap& map) {
    for (auto& entry : ListGames) map.Remap(entry);
    map.Remap(CurrentTarget);
    map.Remap(CenterOnChild);
}

}  // namespace pawpath
