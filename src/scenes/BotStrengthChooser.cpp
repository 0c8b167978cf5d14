/*
 * Recolours the choices from a single index: Start takes it from the store, Choose writes it there
 * first, and both end in Mark.
 */
#include "scenes/BotStrengthChooser.h"

#include "core/AudiosName.h"
#include "core/CommonDefine.h"
#include "core/SoundManager.h"

namespace pawpath {
namespace {

constexpr Color kChosen{0.5f, 0.32f, 0.86f};  // the battle button's purple
constexpr Color kInk{0.36f, 0.22f, 0.1f};

}  // namespace

void BotStrengthChooser::Start() { Mark(CommonDefine::GetBotStrength()); }

void BotStrengthChooser::Choose(int strength) {
    // A strength outside 0 to 2 is dropped before the sound and the store.
    if (strength < 0 || strength >= kChoices) return;
    SoundManager::Instance()->PlaySound(AudiosName::SE_BUTTON, 1.0f);
    CommonDefine::SetBotStrength(strength);
    Mark(strength);
}

void BotStrengthChooser::Mark(int strength) {
    marked_ = strength;
    // Repaints all three, so the earlier mark clears by itself; an empty reference is skipped.
    for (int i = 0; i < kChoices; ++i) {
        const bool chosen = i == strength;
        if (Button* b = choices[i].Get()) b->color = chosen ? kChosen : Color::White();
        if (Label* l = labels[i].Get()) l->look.color = chosen ? Color::White() : kInk;
    }
}

}  // namespace pawpath
