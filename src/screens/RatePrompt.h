#pragma once
// The widget tree of the rate prompt, for a scene builder (the battle scene shows it after some
// battles):
//
//   RateUsController& rate = BuildRatePrompt(uiRoot);
//
// Under `uiRoot` it makes a hidden "RatePrompt" object carrying the controller: a dimmed screen
// with a ribbon, a row of stars, the question, and rate and cancel, wired to their handlers.
// Showing the object is the caller's decision (the saved rate flag, the game-end count).
#include "platform/engine/GameObject.h"
#include "screens/RateUsController.h"

namespace pawpath {

RateUsController& BuildRatePrompt(GameObject& uiRoot);

}  // namespace pawpath
