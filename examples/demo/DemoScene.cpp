/*
 * Builds a small scene in code and runs it with one controller. BuildDemoScene first makes the
 * world (camera, background, tiles, a bouncing picture), then the controller, then the screen,
 * which needs the controller because it stores its labels and bar there and ties the button to
 * PlayTouched. From then on the world runs by its tween alone, while the controller counts taps on
 * each click, counts seconds in a routine and sets the bar every frame.
 */
#include "demo/DemoScene.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tweens.h"
#include "platform/render/SpriteLoading.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace pawpath {
namespace {

constexpr float kCameraSize = 6.67f;
constexpr Color kBackground{0.99f, 0.93f, 0.80f};
constexpr Color kInk{0.36f, 0.22f, 0.1f};
// The board's pitch: 90 x 103 design pixels; animals sit 6.5 design px above a face's centre.
constexpr float kPitchX = 0.9f, kPitchY = 1.03f, kAnimalRise = 0.065f;

// Both names are parts of picture paths: {"Blue", "Cat"} loads Tiles/Tile_Blue_01 and Animals/Cat.
struct DemoTile {
    const char* face;
    const char* animal;
};
constexpr int kRows = 3, kCols = 4;
// Row by row from the top, so row 1, column 2 is entry 1 * 4 + 2 = 6, the Lion. Raising kRows or
// kCols without adding entries still compiles but leaves null names, which must not reach the path
// strings.
constexpr std::array<DemoTile, kRows * kCols> kTiles{{
    {"Blue", "Cat"}, {"Green", "Dog"}, {"Orange", "Fox"}, {"Pink", "Panda"},
    {"Violet", "Owl"}, {"Yellow", "Frog"}, {"Blue", "Lion"}, {"Green", "Cat"},
    {"Orange", "Penguin"}, {"Pink", "Fox"}, {"Violet", "Whale"}, {"Yellow", "Dog"},
}};

// The position is local: relative to the parent when there is one, else to the world. A higher
// order is drawn later, over lower ones.
SpriteRenderer& AddPicture(const std::string& name, std::string_view picture, Vec3 at, int order,
                           GameObject* parent = nullptr) {
    GameObject& object = GameObject::Create(name, parent);
    object.GetTransform().SetLocalPosition(at);
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = LoadSprite(picture);
    renderer.sortingOrder = order;
    return renderer;
}

void BuildWorld() {
    GameObject& eye = GameObject::Create("Main Camera");
    eye.GetTransform().SetPosition({0, 0, -10});
    auto& camera = eye.AddComponent<Camera>();
    camera.orthographicSize = kCameraSize;
    camera.backgroundColor = kBackground;

    AddPicture("Background", "Backgrounds/BG_01", {0, 0, 0}, -100);

    // Lower and righter tiles are drawn over their neighbours, as on the board.
    GameObject& board = GameObject::Create("Board");
    board.GetTransform().SetPosition({0, -0.6f, 0});
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            const DemoTile& t = kTiles[std::size_t(row * kCols + col)];
            // Centres the grid on the board's origin. Columns 0 to 3 give x = -1.35, -0.45, 0.45
            // and 1.35; rows 0 to 2 give y = 1.03, 0 and -1.03, since y grows upwards while rows
            // count down.
            const Vec3 at{(float(col) - (kCols - 1) / 2.0f) * kPitchX, ((kRows - 1) / 2.0f - float(row)) * kPitchY, 0};
            // Steps of two leave the odd number for the animal, so a neighbour's face covers both
            // the face and the animal before it. The last tile has 2 * (2 + 3) = 10 and its animal
            // 11, below the lifted tile's 20 to 22.
            const int order = 2 * (row + col);
            SpriteRenderer& face =
                AddPicture("Tile", std::string("Tiles/Tile_") + t.face + "_01", at, order, &board);
            // A child of its face, so the offset is only the rise and the animal follows the tile
            // if that moves.
            AddPicture("Animal", std::string("Animals/") + t.animal, {0, kAnimalRise, 0}, order + 1,
                       &face.GetGameObject());
        }
    }
    // One tile lifted: the highlighted face with its border.
    SpriteRenderer& lifted = AddPicture("Selected", "Tiles/Tile_Yellow_02", {2.25f, -2.7f, 0}, 20);
    AddPicture("Border", "Tiles/Tile_Border", {}, 21, &lifted.GetGameObject());
    AddPicture("Animal", "Animals/Bear", {0, kAnimalRise, 0}, 22, &lifted.GetGameObject());

    // The bouncing animal: a tween, up and down for ever.
    SpriteRenderer& bouncer = AddPicture("Bouncer", "Animals/Cat", {0, 2.4f, 0}, 30);
    bouncer.GetTransform().SetLocalScale({1.6f, 1.6f, 1});
    // Yoyo runs each second loop backwards, so the picture returns to its starting y of 2.4
    // without a jump; -1 means no last loop.
    Tweens::LocalMoveY(bouncer.GetGameObject(), 3.0f, 0.5f).SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Yoyo);
}

// The offset y counts upwards from the chosen edge: negative values go down from the top, positive
// ones up from the bottom. The look set here is a default that the caller may change through the
// returned reference, as the title does.
Label& AddLabel(GameObject& parent, const char* name, const std::string& text, int points, AnchorV edge, float y) {
    Label& label = GameObject::Create(name, &parent).AddComponent<Label>();
    label.SetText(text);
    label.look.points = points;
    label.look.color = kInk;
    label.SetAnchor(AnchorH::Center, edge, {0, y});
    label.depth = 10;
    return label;
}

void BuildScreen(DemoController& controller) {
    GameObject& screen = GameObject::Create("UI Root");
    // The root fills the screen so that its children's Top and Bottom anchors mean the screen's
    // edges.
    screen.AddComponent<Widget>().Stretch();

    Label& title = AddLabel(screen, "Title", "Pawpath", 84, AnchorV::Top, -110);
    title.look.color = {1, 1, 1};
    title.look.outline = true;
    title.look.outlineColor = kInk;
    title.look.effectDistance = 3;

    Label& seconds = AddLabel(screen, "Seconds", "Seconds: 0", 34, AnchorV::Top, -200);
    controller._lblSeconds = &seconds;

    Slider& bar = GameObject::Create("TimeBar", &screen).AddComponent<Slider>();
    bar.SetBackground("UI/TimeBar_Frame");
    bar.SetForeground("UI/TimeBar_Fill");
    bar.size = {560, 52};
    bar.fillInset = {52, 10, 13, 13};  // the fill's place in the frame, design pixels
    bar.SetAnchor(AnchorH::Center, AnchorV::Top, {0, -262});
    bar.depth = 10;
    controller._barTime = &bar;

    Button& play = GameObject::Create("BtnPlay", &screen).AddComponent<Button>();
    play.SetSprite("Buttons/Btn_Play_Wide");
    play.SetAnchor(AnchorH::Center, AnchorV::Bottom, {0, 150});
    play.depth = 10;
    play.onClick.Set(&controller, &DemoController::PlayTouched);

    Label& taps = AddLabel(screen, "Taps", "Taps: 0", 38, AnchorV::Bottom, 250);
    controller._lblTaps = &taps;
}

}  // namespace

// The tap is counted even when no label is set, so Taps() does not depend on the screen.
void DemoController::PlayTouched() {
    ++taps_;
    if (_lblTaps) _lblTaps->SetText("Taps: " + std::to_string(taps_));
}

void DemoController::Start() { StartCoroutine(CountSeconds()); }

void DemoController::Update() {
    if (!_barTime) return;
    // Worked out from the clock instead of summed per frame, so uneven frames cause no drift. At 5
    // s, 15 s are left and the value is 0.75; at 20 s fmod gives 0 and the bar is full again. The
    // value stays above 0 and at most 1.
    const double left = kBarSeconds - std::fmod(Time::Elapsed(), double(kBarSeconds));
    _barTime->value = float(left / kBarSeconds);
}

// Waits before counting, so the label's first text, "Seconds: 0", holds for the first second. Each
// co_await hands control back to the engine; without it the endless loop would block the frame.
Routine DemoController::CountSeconds() {
    while (true) {
        co_await Wait(1.0f);
        ++seconds_;
        if (_lblSeconds) _lblSeconds->SetText("Seconds: " + std::to_string(seconds_));
    }
}

// A cloned controller must point at the labels and bar of its own copy, not at the original's.
// Every new Ref member needs a line here.
void DemoController::RemapRefs(const CloneMap& map) {
    map.Remap(_lblTaps);
    map.Remap(_lblSeconds);
    map.Remap(_barTime);
}

void BuildDemoScene() {
    BuildWorld();
    auto& controller = GameObject::Create("Demo").AddComponent<DemoController>();
    BuildScreen(controller);
}

}  // namespace pawpath
