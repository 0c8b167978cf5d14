#include "scenes/GameOfflineBoard.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Prefabs.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/render/SpriteLoading.h"

namespace pawpath {
namespace {

// The order matters: LoadTileFaces walks it to build the face list, so moving a colour changes the
// index of its faces.
constexpr std::array<std::string_view, 6> kFaceColours{"Blue", "Green", "Orange", "Pink", "Violet", "Yellow"};
// The templates wait out of view: the level preview leaves them shown.
constexpr Vec3 kTemplateParking{0.0f, 40.0f, 0.0f};
// A touch belongs to the cell whose pitch rectangle holds it (90 % x 92 % of the face), so
// neighbouring colliders meet without overlapping.
constexpr float kColliderWidthShare = 0.9f;
constexpr float kColliderHeightShare = 0.92f;
constexpr Color kBackground{0.99f, 0.93f, 0.80f};
// The tile pictures' size on the design canvas. A damaged one is drawn as a stand-in of this size,
// so the board keeps its pitch and every tile its touch area.
constexpr Vec2 kTileDesignSize{100, 112};

std::shared_ptr<const Sprite> TilePicture(const SpriteSource& loadSprite, std::string_view name) {
    if (auto sprite = loadSprite(name)) return sprite;
    return StandInSprite(name, kTileDesignSize);
}

}  // namespace

void BuildBoardCamera() {
    GameObject& object = GameObject::Create("Main Camera");
    object.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = object.AddComponent<Camera>();
    // 6.67 is half the canvas height in world units: 1334 pixels at 100 to a unit make 13.34.
    camera.orthographicSize = kBoardCameraSize;
    camera.backgroundColor = kBackground;
}

GameObject& BuildTileObject(GameObject& board, const char* name, const SpriteSource& loadSprite,
                            Ref<GameObject>& border) {
    // Only the parts common to both boards are made here; the caller adds its own tile component
    // and gives it the border.
    GameObject& tile = GameObject::Create(name, &board);
    tile.GetTransform().SetPosition(kTemplateParking);
    auto& face = tile.AddComponent<SpriteRenderer>();
    face.sprite = TilePicture(loadSprite, "Tiles/Tile_Blue_01");
    auto& collider = tile.AddComponent<BoxCollider2D>();
    // The collider follows the picture's real size: a face of 1 x 1.12 units gets about 0.9 x
    // 1.03. Without a picture it keeps the component's default size.
    if (face.sprite) {
        const Vec2 size = face.sprite->SizeInUnits();
        collider.size = {size.x * kColliderWidthShare, size.y * kColliderHeightShare};
    }
    GameObject& frameObject = GameObject::Create("Border", &tile);
    auto& frame = frameObject.AddComponent<SpriteRenderer>();
    frame.sprite = loadSprite("Tiles/Tile_Border");
    frame.sortingOrder = kBorderSortingOrder;
    border = &frameObject;
    return tile;
}

std::vector<std::shared_ptr<const Sprite>> LoadTileFaces(const SpriteSource& loadSprite) {
    std::vector<std::shared_ptr<const Sprite>> faces;
    for (std::string_view colour : kFaceColours) {
        for (std::string_view state : {"01", "02"}) {
            const std::string name = "Tiles/Tile_" + std::string(colour) + "_" + std::string(state);
            // With every picture present, a face's index is colour * 2 + state, counting both from
            // 0: Green 02 is 1 * 2 + 1 = 3. A null is left out, so the list holds no empty
            // entries.
            if (auto sprite = TilePicture(loadSprite, name)) faces.push_back(std::move(sprite));
        }
    }
    return faces;
}

namespace {

// A hidden picture the board copies for its effects.
SpriteRenderer& BuildEffectTemplate(GameObject& board, const char* name, const char* picture, int order,
                                    const SpriteSource& loadSprite) {
    GameObject& object = GameObject::Create(name, &board);
    object.GetTransform().SetPosition(kTemplateParking);
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = loadSprite(picture);
    renderer.sortingOrder = order;
    return renderer;
}

AnimalTileOffline& BuildTileTemplate(GameObject& board, const SpriteSource& loadSprite) {
    Ref<GameObject> border;
    GameObject& tile = BuildTileObject(board, "AnimalTileOffline", loadSprite, border);
    auto& view = tile.AddComponent<AnimalTileOffline>();
    // The border reference comes back from BuildTileObject, so the view needs no search by name
    // among the children.
    view._spriteBorder = border;
    return view;
}

}  // namespace

SpriteRenderer& BuildLineTemplate(GameObject& board, const SpriteSource& loadSprite) {
    return BuildEffectTemplate(board, "Line", "Tiles/Line", kLineSortingOrder, loadSprite);
}

GameManagerOffline& BuildGameOfflineBoard(const GridData& levels, const SpriteSource& loadSprite) {
    PrefabRegistry& prefabs = Engine::Current().Prefabs();
    // The first animal's name stands for the whole set, so building the board again under the same
    // engine does not register the prefabs twice. The name list must not be empty.
    if (!prefabs.Has("Animals/" + std::string(ListAnimalName.front()))) RegisterAnimalPrefabs(loadSprite);

    BuildBoardCamera();
    GameObject& board = GameObject::Create("GameManagerOffline");
    auto& controller = board.AddComponent<GameManagerOffline>();
    controller.Dt = levels;
    controller._ListTileSprite = LoadTileFaces(loadSprite);
    controller._tilePrefaps = &BuildTileTemplate(board, loadSprite);
    controller._linePrefaps = &BuildLineTemplate(board, loadSprite);
    // Joints share the line's sorting order, so they too stay under the tile faces; the sparkles
    // below use the topmost order.
    controller._lineJointTemplate =
        &BuildEffectTemplate(board, "LineJoint", "Tiles/Line_Dot", kLineSortingOrder, loadSprite);
    controller._sparkleTemplate =
        &BuildEffectTemplate(board, "Sparkle", "Effects/Particle_Star", kSparkleSortingOrder, loadSprite);
    return controller;
}

}  // namespace pawpath
