#pragma once
// Where the widgets of every scene's screens stand, in one table, lowest first. A widget of a
// higher depth is drawn over, and takes a press before, one of a lower depth. A screen's own
// widgets start at its row and stay below the next (a popup's panel, text and buttons add a few).
// A new popup gets its row here; above every row are the platform's own: message boxes, the
// banner, the consent form and full-screen ads.
#include "platform/ui/MessageBox.h"

namespace pawpath::UiDepth {

inline constexpr int kHud = 10;             // the board's and the battle's controls, over the world
inline constexpr int kTitlePopup = 50;      // the title's panels, over the title's own controls
inline constexpr int kBattleChat = 500;     // over the battle's HUD, under its result
inline constexpr int kBattleWaiting = 900;  // "waiting for your friend", over the board
inline constexpr int kTapToStart = 900;     // over the HUD, so nothing else takes the tap
inline constexpr int kContinuePopup = 950;  // under the ending overlay and the pause popup
inline constexpr int kEnding = 1000;        // the board's ending overlay and the battle's result
inline constexpr int kPausePopup = 1100;    // over the ending overlay
inline constexpr int kRatePrompt = 1200;    // over everything else of a scene

static_assert(kHud < kTitlePopup && kHud < kBattleChat && kBattleChat < kBattleWaiting &&
              kTapToStart < kContinuePopup && kContinuePopup < kEnding && kEnding < kPausePopup &&
              kPausePopup < kRatePrompt);
static_assert(kRatePrompt + 1000 < MessageBox::kBaseDepth, "message boxes stand over every screen");

}  // namespace pawpath::UiDepth
