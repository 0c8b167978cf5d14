#pragma once
// The widgets of the battle scene, for its builder: the HUD (both players' times and the turn
// bar), the chat panel (button, four icons that fan downwards, the player's bubble on the right
// and the opponent's on the left) and the result screen. Each is wired to its controller.
#include "battle/EmotionManager.h"
#include "battle/EndingManger.h"
#include "battle/GameManager.h"
#include "platform/engine/GameObject.h"

namespace pawpath {

// Returns the HUD's top row, which the chat joins.
GameObject& BuildBattleHud(GameObject& uiRoot, GameManager& battle);
// `battle` may be null: the chat then works on its own. Without the HUD's top row the chat
// stands on its own row under the top edge.
EmotionManager& BuildBattleChat(GameObject& uiRoot, GameManager* battle, GameObject* hudTopRow = nullptr);
// Made hidden: the battle shows the content with its result.
EndingManger& BuildBattleEnding(GameObject& uiRoot);
// Made hidden: "waiting for your friend" with a cancel control, over the board until the friend
// battle starts.
void BuildBattleWaiting(GameObject& uiRoot, GameManager& battle);

}  // namespace pawpath
