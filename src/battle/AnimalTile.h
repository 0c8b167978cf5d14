#pragma once
// One cell of the battle board. Unlike the single-player tile it keeps its state only: it
// stores its animal and colour pattern, and the battle controller, which holds the pictures,
// draws the face and the animal from them. Selecting it shows the border and runs a routine
// that steps through the animal's frame names every 0.04 s.
#include <string>

#include "board/rules/Board.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"

namespace pawpath {

class AnimalTile : public Component {
public:
    using TileType = pawpath::TileType;

    static constexpr float kFrameSeconds = 0.04f;
    static constexpr int kFrameCount = 25;

    int AnimalIndex = 0;
    bool IsHightLight = false;
    TileType TypeTile = TileType::Normal;
    bool IsDirtyCheck = false;
    int Row = 0;
    int Column = 0;

    Ref<SpriteRenderer> _displayAnimalSprite;  // set in the scene
    Ref<SpriteRenderer> _spriteRenderer;       // this object's own renderer: the face
    std::string _colorFormat;                  // e.g. "Tile_Blue_{0:00}"; empty for no colour
    Ref<GameObject> _spriteBorder;             // set in the scene
    RoutineHandle _frameByFrameCoroutine;      // the running highlight routine, if any

    void SetZOrder(int value);
    // Twice the face renderer's bounds extents.
    Vec3 GetTileSize() const;
    void SetAnimalIndex(int id) { AnimalIndex = id; }
    void SetHightLight(bool value);
    // Colour sets 1..6; any other index leaves the pattern empty.
    void SetTileColor(int colorIndex);
    void UpdateRowCol(int row, int col) {
        Row = row;
        Column = col;
    }
    bool CompareWithTile(const AnimalTile& tile) const { return Row == tile.Row && Column == tile.Column; }

    CellPos Position() const { return {Row, Column}; }
    // The frame name the highlight routine formed last; empty before its first step.
    const std::string& CurrentFrameName() const { return frameName_; }

    // "Animal_{0:00}_{1:00} copy" for an animal and a frame.
    static std::string FrameName(int animalIndex, int frame);

protected:
    void Awake() override;
    void RemapRefs(const CloneMap& map) override;

private:
    Routine FrameByFrame();

    std::string frameName_;
};

}  // namespace pawpath
