#pragma once
// The pause popup of the single-player board. Its object is the popup: the board shows it
// (IPauseScreen::Show), and it hides itself again to resume the level, or leaves for the title.
#include <memory>

#include "board/PauseScreen.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace pawpath {

class PauseManager : public Component, public IPauseScreen {
public:
    void Show() override;

    void ResumeTouched();
    void BackToTitleTouched();
    void RateTouched();
    void PrivacyTouched();

    std::weak_ptr<const bool> LifeToken() const override { return Object::LifeToken(); }
};

}  // namespace pawpath
