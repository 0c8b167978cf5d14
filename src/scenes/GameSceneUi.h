#pragma once
// The widgets of the battle scene, for its builder: the HUD (both players' times and the turn
// bar), the chat panel (button at the board's foot with four icons that fan leftwards, each
// bubble beside its sender's plate) and the result screen. Each is wired to its controller.
#include "battle/EmotionManager.h"
#include "battle/EndingManger.h"
#include "battle/GameManager.h"
#include "platform/engine/GameObject.h"

namespace pawpath {

// Returns the HUD's top row, which the chat's bubbles join. The board stands below its turn bar.
GameObject& BuildBattleHud(GameObject& uiRoot, GameManager& battle);
// `battle` may be null: the chat then works on its own. Without the HUD's top row the bubbles
// stand on a row of their own under the top edge. The board stands above the chat button.
EmotionManager& BuildBattleChat(GameObject& uiRoot, GameManager* battle, GameObject* hudTopRow = nullptr);
// Made hidden: the battle shows the content with its result.
EndingManger& BuildBattleEnding(GameObject& uiRoot);
// Made hidden: the countdown to the first turn and the rules card of the first battle.
void BuildBattleStart(GameObject& uiRoot, GameManager& battle);
// Made hidden: the way out of the last recording's replay.
void BuildBattleReplay(GameObject& uiRoot, GameManager& battle);
// Made hidden: "waiting for your friend" with a cancel control, over the board until the friend
// battle starts.
void BuildBattleWaiting(GameObject& uiRoot, GameManager& battle);

}  // namespace pawpath
