#pragma once
// The consent form the consent SDK shows in the game: why we ask, and two answers. It lies above
// every screen (under a full-screen ad) and takes every touch until it is answered.
#include <functional>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace pawpath {

class Button;

class ConsentForm : public Component {
public:
    static constexpr int kDepth = 250000;

    struct Extras {
        std::optional<bool> given;         // shown again: the answer the user gave before
        std::function<void()> openPolicy;  // with it, a link to the privacy policy
    };
    static ConsentForm& Show(std::function<void(bool agreed)> answered, Extras extras = {});
    static ConsentForm* Open();

    explicit ConsentForm(std::function<void(bool)> answered) : answered_(std::move(answered)) {}

    void Agree() { Answer(true); }
    void Decline() { Answer(false); }

    Ref<Button> agreeButton;
    Ref<Button> declineButton;
    Ref<Button> policyButton;  // none without a policy link
    void OpenPolicy() {
        if (openPolicy_) openPolicy_();
    }

private:
    void Answer(bool agreed);

    std::function<void(bool)> answered_;
    std::function<void()> openPolicy_;
    bool done_ = false;
};

}  // namespace pawpath
