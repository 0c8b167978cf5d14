#include "screens/BackKey.h"

#include "platform/engine/Engine.h"
#include "screens/PauseManager.h"
#include "screens/TitleManager.h"

namespace pawpath {

BackOutcome PressBack() {
    // Only an active object is found: the pause popup's object is the popup.
    if (PauseManager* pause = FindObjectOfType<PauseManager>()) {
        pause->ResumeTouched();
        return BackOutcome::WentBack;
    }
    if (TitleManager* title = FindObjectOfType<TitleManager>()) {
        return title->CloseTopPopup() ? BackOutcome::WentBack : BackOutcome::Quit;
    }
    return BackOutcome::Nothing;
}

}  // namespace pawpath
