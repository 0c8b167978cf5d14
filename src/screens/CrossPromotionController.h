#pragma once
// The cross-promotion strip: a pager over our other games that moves on by itself every 5 s of
// real time while the strip is shown, back and forth across the entries. The player's own swipes
// move it too: the pager follows whatever entry the centring component reports.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/CenterOnChild.h"

namespace pawpath {

class CrossPromotionController : public Component {
public:
    static constexpr float kPageSeconds = 5;

    std::vector<Ref<GameObject>> ListGames;  // the direct children, in order
    Ref<GameObject> CurrentTarget;
    int FactorToNextTarget = 1;
    Ref<pawpath::CenterOnChild> CenterOnChild;

    // Makes `go` the current entry (the centring component's notification).
    void CenterOn(GameObject& go);
    // One step of the pager: asks the centring component for the next entry.
    void Page();
    // Leaves out the entries of the game with this store identifier (the one a banner shows
    // beside the strip), and brings back the others; empty leaves none out. The pager then walks
    // the entries shown.
    void LeaveOut(const std::string& storeId);
    const std::string& LeftOut() const { return leftOut_; }

    void RemapRefs(const CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Collect();
    Routine Pager();
    std::string leftOut_;
    bool CanPage() const { return ListGames.size() >= 2 && CenterOnChild; }
};

}  // namespace pawpath
