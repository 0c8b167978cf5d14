#pragma once
// The title's choice of practice bot: three labelled choices (easy, middle, hard), the one in
// the store marked. A touch plays the button sound, keeps the choice in the store and marks it;
// the next practice battle plays against that bot.
#include <array>

#include "platform/engine/CloneMap.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace pawpath {

class BotStrengthChooser : public Component {
public:
    static constexpr int kChoices = 3;  // 0 easy, 1 middle, 2 hard: the store's values
    std::array<Ref<Button>, kChoices> choices;
    std::array<Ref<Label>, kChoices> labels;

    void Choose(int strength);
    // The choice shown as chosen, -1 before the chooser starts.
    int Marked() const { return marked_; }

    void RemapRefs(const CloneMap& map) override {
        for (auto& c : choices) map.Remap(c);
        for (auto& l : labels) map.Remap(l);
    }

protected:
    void Start() override;

private:
    void Mark(int strength);
    int marked_ = -1;
};

}  // namespace pawpath
