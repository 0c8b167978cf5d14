/*
 * Keeps a strip of child entries moving by a timed routine that asks the centring component for
 * the next entry. That component reports back what it has centred, and the report sets the current
 * entry the next step starts from, so swipes and timed steps share one position. Leaving a game
 * out rebuilds the entry list and centres a shown entry again.
 */
#include "screens/CrossPromotionController.h"

#include <algorithm>
#include <string>

#include "platform/services/Log.h"
#include "screens/CrossPromotionButton.h"
#include "screens/CrossPromotionPager.h"

namespace pawpath {

void CrossPromotionController::Awake() {
    GameObject& strip = GetGameObject();
    CenterOnChild = strip.GetComponent<pawpath::CenterOnChild>();
    Collect();
    if (!ListGames.empty()) CurrentTarget = ListGames.front().Get();
    if (CenterOnChild) CenterOnChild->onCenter.Set(this, &CrossPromotionController::CenterOn);

    // Authored mistakes: the strip then stays still.
    if (!CenterOnChild)
        Log::Error("CrossPromotionController: no CenterOnChild on '" + strip.Name() + "'; the strip stays still");
    else if (ListGames.size() < 2)
        Log::Error("CrossPromotionController: '" + strip.Name() + "' has " + std::to_string(ListGames.size()) +
                   " entries, at least 2 are needed; the strip stays still");
}

// Hidden children are skipped, so positions in the list count shown entries only and can differ
// from child indexes.
void CrossPromotionController::Collect() {
    GameObject& strip = GetGameObject();
    ListGames.clear();
    for (int i = 0; i < strip.ChildCount(); ++i)
        if (strip.Child(i).ActiveSelf()) ListGames.emplace_back(&strip.Child(i));
}

void CrossPromotionController::LeaveOut(const std::string& storeId) {
    if (storeId == leftOut_) return;
    leftOut_ = storeId;
    GameObject& strip = GetGameObject();
    for (int i = 0; i < strip.ChildCount(); ++i) {
        GameObject& entry = strip.Child(i);
        const auto* game = entry.GetComponent<CrossPromotionButton>();
        // A child without a promotion button has no identifier to match and stays shown.
        entry.SetActive(!game || storeId.empty() || game->_linkStoreAndroid != storeId);
    }
    Collect();
    // The entry in the middle may have just gone: the nearest shown one takes its place at once.
    const bool current = std::any_of(ListGames.begin(), ListGames.end(), [&](const Ref<GameObject>& e) { return e == CurrentTarget; });
    if (CenterOnChild && !ListGames.empty()) {
        if (!current) CurrentTarget = CenterOnChild->Page(CenterOnChild->CenteredIndex());
        if (GameObject* target = CurrentTarget.Get()) {
            for (int i = 0; i < CenterOnChild->PageCount(); ++i)
                if (CenterOnChild->Page(i) == target) CenterOnChild->CenterOnIndex(i, false);
        }
    }
}

void CrossPromotionController::OnEnable() {
    if (CanPage()) StartCoroutine(Pager());  // hiding the strip stops it
}

// Waiting first gives the entry on show its full time before the strip moves.
Routine CrossPromotionController::Pager() {
    co_await WaitRealtime(kPageSeconds);
    while (true) {
        Page();
        co_await WaitRealtime(kPageSeconds);
    }
}

// Checked at every step, since LeaveOut can shrink the list while the routine runs, and
// NextPromotionEntry needs two entries. With three entries, position 2 and factor 1, the factor
// turns to -1 and entry 1 is next.
void CrossPromotionController::Page() {
    if (!CanPage()) return;
    int position = -1;
    for (std::size_t i = 0; i < ListGames.size(); ++i)
        if (ListGames[i] && ListGames[i] == CurrentTarget) position = static_cast<int>(i);
    const int next = NextPromotionEntry(position, static_cast<int>(ListGames.size()), FactorToNextTarget);
    if (GameObject* entry = ListGames[static_cast<std::size_t>(next)].Get()) CenterOnChild->CenterOn(*entry);
}

void CrossPromotionController::CenterOn(GameObject& go) { CurrentTarget = &go; }

// Without this, a cloned strip would keep referring to the original's entries and centring
// component.
void CrossPromotionController::RemapRefs(const CloneMap& map) {
    for (auto& entry : ListGames) map.Remap(entry);
    map.Remap(CurrentTarget);
    map.Remap(CenterOnChild);
}

}  // namespace pawpath
