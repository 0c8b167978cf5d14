// Steps a running scene of 200 sprites and 30 widget objects, with endless tweens, a blinking
// sequence and timed routines, and reports the time and the heap allocations per frame; and the
// same scene where every tenth frame starts effects as a match does (fades, a sequence with
// callbacks, a delayed call, a class-level event, a burst of sprite copies), whose allocations
// per effect frame are reported too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/SpriteCopies.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Tweens.h"

namespace {
std::atomic<long long> g_allocations{0};

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

// Counting every allocation of the process; the frame loop should add none.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace pawpath {
namespace {

// Something every frame, as a controller or a widget would do.
class Drifter : public Component {
protected:
    void Update() override {
        Transform& t = GetTransform();
        t.SetLocalRotationZ(t.LocalRotationZ() + 10 * Time::DeltaTime());
    }
};

class Pulser : public Component {
protected:
    void Start() override { StartCoroutine(Pulse()); }

private:
    Routine Pulse() {
        while (true) {
            co_await Wait(0.1f);
            GetTransform().SetLocalScale(GetTransform().LocalScale());
            co_await NextFrame();
        }
    }
};

void BuildScene() {
    auto sprite = std::make_shared<Sprite>();
    sprite->width = sprite->height = 96;
    GameObject& board = GameObject::Create("board");
    for (int i = 0; i < 200; ++i) {
        GameObject& tile = GameObject::Create("tile", &board);
        tile.GetTransform().SetLocalPosition({static_cast<float>(i % 10), static_cast<float>(i / 10), 0});
        auto& r = tile.AddComponent<SpriteRenderer>();
        r.sprite = sprite;
        r.sortingOrder = i % 10 + i / 10;
        if (i % 20 == 0) Tweens::Scale(tile, 1.1f, 0.15f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
        if (i % 40 == 0) tile.AddComponent<Pulser>();
    }
    GameObject& ui = GameObject::Create("ui");
    for (int i = 0; i < 30; ++i) {
        GameObject& widget = GameObject::Create("widget", &ui);
        widget.AddComponent<Drifter>();
        if (i == 0) {
            GameObject& border = GameObject::Create("border", &widget);
            Tweens::Sequence()
                .AppendInterval(0.35f)
                .AppendCallback([&border] { border.SetActive(false); })
                .AppendInterval(0.35f)
                .AppendCallback([&border] { border.SetActive(true); })
                .SetLoops(-1)
                .SetTarget(border);
        }
        if (i % 10 == 1) Tweens::LocalRotate(widget, 360, 2).SetLoops(-1, LoopType::Restart);
    }
}

void BM_EngineStep(benchmark::State& state) {
    Engine engine;
    BuildScene();
    for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60);  // past the first frames and their Starts
    const long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        engine.Step(1.0f / 60);
        ++frames;
    }
    const long long allocations = g_allocations.load() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["objects"] = engine.ObjectCount();
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);

// What a match starts, made every tenth frame.
class Effects : public Component {
public:
    static inline Event<int> Scored;
    SpriteCopies copies;
    Ref<SpriteRenderer> star;
    long long bursts = 0;

protected:
    void Awake() override { Scored.Add(this, &Effects::OnScored); }
    void Update() override {
        if (Time::FrameCount() % 10 != 0 || !star) return;
        ++bursts;
        Ref<Effects> self(this);
        for (int i = 0; i < 3; ++i)
            Tweens::To([self] { return self ? self->level : 0.0f; }, [self](float v) {
                if (self) self->level = v;
            }, float(i), 0.2f).SetTarget(*this);
        Tweens::Sequence().AppendInterval(0.05f).AppendCallback([self] {
            if (self) ++self->calls;
        }).AppendInterval(0.05f).AppendCallback([self] {
            if (self) ++self->calls;
        }).SetTarget(*this);
        Invoke(0.1f, [self] {
            if (self) ++self->calls;
        });
        Scored.Raise(10);
        for (int i = 0; i < 7; ++i) {
            SpriteRenderer* copy = copies.Show(*star, 0.15f);
            if (copy) Tweens::Scale(copy->GetGameObject(), 0.2f, 0.15f);
        }
    }

private:
    void OnScored(int points) { level += float(points) * 0.0f; }
    float level = 0;
    int calls = 0;
};

void BM_EngineStepWithEffects(benchmark::State& state) {
    Engine engine;
    BuildScene();
    GameObject& holder = GameObject::Create("effects");
    GameObject& star = GameObject::Create("star", &holder);
    star.AddComponent<SpriteRenderer>().sprite = std::make_shared<Sprite>();
    star.SetActive(false);
    Effects& effects = holder.AddComponent<Effects>();
    effects.star = star.GetComponent<SpriteRenderer>();
    for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60);  // past the first effects, which make what is kept
    const long long before = g_allocations.load();
    const long long burstsBefore = effects.bursts;
    long long frames = 0;
    for (auto _ : state) {
        engine.Step(1.0f / 60);
        ++frames;
    }
    const long long allocations = g_allocations.load() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["effect_frames"] = static_cast<double>(effects.bursts - burstsBefore);
    state.counters["allocs_per_effect_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max(1LL, effects.bursts - burstsBefore));
}
BENCHMARK(BM_EngineStepWithEffects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pawpath

BENCHMARK_MAIN();
