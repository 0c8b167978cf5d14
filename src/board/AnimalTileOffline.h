#pragma once
// One cell of the single-player board and its view: a coloured tile face, the animal picture on
// top of it, and a border that marks the highlight and blinks for the hint. The cell object
// never moves. What it holds (animal, occupancy) is decided by the board controller's model,
// which writes it into these fields; the fields are plain reads and writes.
#include <string>
#include <string_view>

#include "board/rules/Board.h"
#include "board/rules/Deal.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/SpriteRenderer.h"

namespace pawpath {

class AnimalTileOffline : public Component {
public:
    using TileType = pawpath::TileType;
    static constexpr int Max_TileColor = pawpath::Max_TileColor;

    // The hint: the border blinks with this half period while the tile pulses.
    static constexpr float kHintBlinkSeconds = 0.35f;
    static constexpr float kHintPulseScale = 1.1f;
    static constexpr float kHintPulseSeconds = 0.15f;
    // Where the animal stands: on the tile's top surface, above the picture's centre.
    static constexpr Vec3 kAnimalOffset{0.0f, 0.065f, 0.0f};

    int AnimalIndex = 0;
    bool IsHightLight = false;
    TileType TypeTile = TileType::Normal;
    bool IsDirtyCheck = false;
    int Row = 0;
    int Column = 0;

    Ref<SpriteRenderer> _displayAnimalSprite;  // the picture made from "Animals/{name}"
    Ref<SpriteRenderer> _TileSprite;           // this object's own renderer: the tile face
    int zOrder = 0;
    std::string _colorFormat;  // e.g. "Tile_Blue_{0:00}"; empty until a colour is set
    float _BaseScale = 1.0f;
    Ref<GameObject> _spriteBorder;  // child set in the tile template

    // Drawing order of the face: higher is drawn over lower. The picture keeps its own order.
    void SetZOrder(int value);
    // The face's drawn size in world units at the current scale (width, height, depth).
    Vec3 GetTileSize();
    // Shows animal `id` of ListAnimalName, replacing the picture shown before.
    void SetAnimalIndex(int id);
    // Selected look on or off. Also ends a running hint and undoes its pulse.
    void SetHightLight(bool value);
    // Blinks the border and pulses the tile until the next SetHightLight.
    void RunAnimationHint();
    bool IsHintRunning() const { return hintRunning_; }
    // Colour sets 1..6; any other index has an empty name format.
    void SetTileColor(int colorIndex);
    bool CompareWithTile(const AnimalTileOffline& tile) const {
        return Row == tile.Row && Column == tile.Column;
    }

    CellPos Position() const { return {Row, Column}; }

    // The name format of a colour set, and a face name in it (state 1 normal, 2 highlighted).
    static std::string_view ColorFormat(int colorIndex);
    static std::string FaceName(std::string_view format, int state);

protected:
    void Awake() override;
    void RemapRefs(const CloneMap& map) override;

private:
    void ShowFace(int state);

    bool hintRunning_ = false;
};

}  // namespace pawpath
