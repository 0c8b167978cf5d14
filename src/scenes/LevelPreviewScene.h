#pragma once
// The designers' level preview: a scene that lays out the board of one level with TestLevel,
// as the game would deal it but not playable, so the picture can be looked at or saved
// (`pawpath --preview-level N --screenshot FILE`).
#include <string_view>

#include "board/AnimalPrefabs.h"
#include "board/rules/LevelTable.h"
#include "platform/engine/Component.h"

namespace pawpath {

inline constexpr std::string_view kLevelPreviewScene = "LevelPreview";

// Lays out its level at the scene's first frame.
class LevelPreview : public Component {
public:
    int level = 1;

protected:
    void Start() override;
};

// Builds the preview of `level` in the current scene: the board objects of "GameOffline" with
// the controller switched off, so nothing but the preview runs.
void BuildLevelPreviewScene(const GridData& levels, const SpriteSource& loadSprite, int level);

// Registers "LevelPreview" with the current engine for that level.
void RegisterLevelPreviewScene(GridData levels, SpriteSource loadSprite, int level);

}  // namespace pawpath
