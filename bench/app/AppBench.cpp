// The running game's frame, headless at the design size: a scene of 200 sprites (a 10 x 10 board
// of tile faces with their animals, some bobbing), a background, and 30 widgets (labels, pictures,
// buttons, a bar), with a routine and tweens going; and the draw of the board scene itself.
// Reports update and draw time per frame, and the heap allocations of steady frames, counting
// both C++ allocations and SDL's own.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCount.h"
#include "CountingMain.h"
#include "app/App.h"
#include "demo/DemoScene.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Tweens.h"
#include "platform/render/SpriteLoading.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UISprite.h"

namespace pawpath {
namespace {

constexpr const char* kFaces[] = {"Blue", "Green", "Orange", "Pink", "Violet", "Yellow"};
constexpr const char* kAnimals[] = {"Bat", "Cat", "Dog", "Fox", "Owl", "Frog", "Lion", "Panda", "Whale", "Bear"};

class Ticker : public Component {
protected:
    void Start() override { StartCoroutine(Tick()); }

private:
    Routine Tick() {
        while (true) {
            co_await Wait(0.25f);
            GetTransform().SetLocalRotationZ(GetTransform().LocalRotationZ() + 5);
        }
    }
};

void BuildBenchScene() {
    GameObject& eye = GameObject::Create("Main Camera");
    eye.AddComponent<Camera>().orthographicSize = 6.67f;
    auto& bg = GameObject::Create("Background").AddComponent<SpriteRenderer>();
    bg.sprite = LoadSprite("Backgrounds/BG_02");
    bg.sortingOrder = -100;

    // 100 faces and 100 animals: 200 sprites, scaled to fit a 10 x 10 board.
    GameObject& board = GameObject::Create("Board");
    board.GetTransform().SetLocalScale({0.7f, 0.7f, 1});
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 10; ++col) {
            GameObject& tile = GameObject::Create("Tile", &board);
            tile.GetTransform().SetLocalPosition({(col - 4.5f) * 0.9f, (4.5f - row) * 1.03f, 0});
            auto& face = tile.AddComponent<SpriteRenderer>();
            face.sprite = LoadSprite(std::string("Tiles/Tile_") + kFaces[(row + col) % 6] + "_01");
            face.sortingOrder = row + col;
            GameObject& animal = GameObject::Create("Animal", &tile);
            animal.GetTransform().SetLocalPosition({0, 0.065f, 0});
            auto& picture = animal.AddComponent<SpriteRenderer>();
            picture.sprite = LoadSprite(std::string("Animals/") + kAnimals[(row * 3 + col) % 10]);
            picture.sortingOrder = 110;
            if ((row * 10 + col) % 5 == 0) {
                Tweens::LocalMoveY(animal, 0.095f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
            }
        }
    }

    // 30 widgets: 10 labels, 10 pictures, 9 buttons, 1 bar.
    GameObject& screen = GameObject::Create("UI Root");
    screen.AddComponent<Widget>().Stretch();
    for (int i = 0; i < 10; ++i) {
        auto& label = GameObject::Create("Label", &screen).AddComponent<Label>();
        label.SetText("Score " + std::to_string(i * 120));
        label.look.points = 28 + i;
        label.SetAnchor(i % 2 ? AnchorH::Right : AnchorH::Left, AnchorV::Top, {i % 2 ? -120.0f : 120.0f, -40.0f - 36 * i});
        label.depth = 5;
    }
    for (int i = 0; i < 10; ++i) {
        auto& picture = GameObject::Create("Picture", &screen).AddComponent<UISprite>();
        picture.SetSprite(i % 2 ? "UI/Hint_Badge" : "UI/Icon_Video");
        picture.SetAnchor(AnchorH::Left, AnchorV::Bottom, {40.0f + 70 * i, 260});
        picture.depth = 5;
        if (i == 0) picture.GetGameObject().AddComponent<Ticker>();  // turned: SDL allocates for that
    }
    for (int i = 0; i < 9; ++i) {
        auto& button = GameObject::Create("Button", &screen).AddComponent<Button>();
        button.SetSprite(i % 3 == 0 ? "Buttons/Btn_Pause" : i % 3 == 1 ? "Buttons/Btn_Hint" : "Buttons/Btn_Shuffle");
        button.GetTransform().SetLocalScale({0.6f, 0.6f, 1});
        button.SetAnchor(AnchorH::Left, AnchorV::Bottom, {50.0f + 80 * i, 120});
        button.depth = 6;
    }
    auto& bar = GameObject::Create("TimeBar", &screen).AddComponent<Slider>();
    bar.SetBackground("UI/TimeBar_Frame");
    bar.SetForeground("UI/TimeBar_Fill");
    bar.size = {560, 52};
    bar.fillInset = {52, 10, 13, 13};
    bar.value = 0.6f;
    bar.SetAnchor(AnchorH::Center, AnchorV::Top, {0, -420});
    bar.depth = 5;
}

// One app for the whole run (SDL's video state is process-wide), closed before main returns.
std::unique_ptr<App>& TheApp() {
    static std::unique_ptr<App> app;
    return app;
}

App& BenchApp() {
    std::unique_ptr<App>& app = TheApp();
    if (app) return *app;
    Options o;
    o.headless = true;
    o.fixedDt = 1.0f / 60;
    o.seed = 1;
    o.dataDir = (std::filesystem::temp_directory_path() / "pawpath-bench-app").string();
    app = std::make_unique<App>(o);
    if (app->Start() != 0) std::abort();
    SceneManager::Register("Bench", BuildBenchScene);
    SceneManager::Register(std::string(kDemoScene), BuildDemoScene);
    SceneManager::LoadScene("Bench");
    // Past the first frames: Starts, texture loads, resized copies, text renders.
    for (int i = 0; i < 120; ++i) app->Frame();
    return *app;
}

void SwitchTo(App& app, const char* scene) {
    SceneManager::LoadScene(scene);
    for (int i = 0; i < 120; ++i) app.Frame();
}

// Runs `step` once an iteration and reports the heap allocations it made per iteration.
template <class Step>
void Measure(benchmark::State& state, Step step) {
    App& app = BenchApp();
    const long long cpp = bench::CppAllocations(), sdl = bench::SdlAllocations();
    long long frames = 0;
    for (auto _ : state) {
        step(app);
        ++frames;
    }
    state.counters["new_per_frame"] = double(bench::CppAllocations() - cpp) / double(frames);
    state.counters["sdl_alloc_per_frame"] = double(bench::SdlAllocations() - sdl) / double(frames);
    state.counters["objects"] = app.GetEngine().ObjectCount();
}

void BM_Update(benchmark::State& state) { Measure(state, [](App& app) { app.Update(); }); }
BENCHMARK(BM_Update)->Unit(benchmark::kMicrosecond);

void BM_Draw(benchmark::State& state) { Measure(state, [](App& app) { app.Draw(); }); }
BENCHMARK(BM_Draw)->Unit(benchmark::kMillisecond);

// Whole frames (events, step, draw, present) of the bench scene, then of the demo scene, whose
// label changes every second and so renders new text once a second.
void BM_Frame(benchmark::State& state) {
    const bool demo = state.range(0) == 1;
    if (demo) SwitchTo(BenchApp(), "Demo");
    Measure(state, [](App& app) { app.Frame(); });
    if (demo) SwitchTo(BenchApp(), "Bench");
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->ArgNames({"demo"})->Unit(benchmark::kMillisecond);

// The draw of the game's own board scene, as it plays and as it opens: under the tap-to-start
// overlay, a full-screen picture blended over everything every frame.
void BM_DrawBoard(benchmark::State& state) {
    const bool overlay = state.range(0) == 1;
    SwitchTo(BenchApp(), "GameOffline");
    // The overlay starts hidden or shown depending on the run; found among hidden objects too.
    GameObject* tapToStart = nullptr;
    Engine::Current().ForEachComponent([&](Component& c) {
        if (c.GetGameObject().Name() == "TapToStart") tapToStart = &c.GetGameObject();
    });
    if (!tapToStart) {
        state.SkipWithError("the board scene has no TapToStart overlay");
        return;
    }
    tapToStart->SetActive(overlay);
    Measure(state, [](App& app) { app.Draw(); });
    SwitchTo(BenchApp(), "Bench");
}
BENCHMARK(BM_DrawBoard)->Arg(0)->Arg(1)->ArgNames({"overlay"})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pawpath

int main(int argc, char** argv) {
    return pawpath::bench::RunCountingAllocations(argc, argv, [] {
        pawpath::TheApp().reset();
    });
}
