#include "board/AnimalPrefabs.h"

#include <cmath>
#include <string>

#include "board/AnimalTileOffline.h"
#include "board/rules/Board.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefabs.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Tweens.h"
#include "platform/render/SpriteLoading.h"

namespace pawpath {
namespace {

// Idle: up 0.03 units and back, 1.6 s a cycle; neighbours start a little later each, so the
// board breathes in a wave.
// The animal pictures' size on the design canvas, for a stand-in of a damaged one.
constexpr Vec2 kAnimalDesignSize{80, 80};
constexpr float kIdleRise = 0.03f;
constexpr float kIdleCycle = 1.6f;
constexpr float kIdlePhasePerCell = 0.12f;
// Select: a quick grow and settle, then hopping with a squash at the bottom and a wobble.
constexpr float kPopScale = 1.18f;
constexpr float kPopGrowSeconds = 0.08f;
constexpr float kPopSettleSeconds = 0.22f;
constexpr float kHopRise = 0.06f;
constexpr float kHopCycle = 0.5f;
constexpr Vec3 kSquash{1.06f, 0.94f, 1.0f};
constexpr float kWobbleDegrees = 4.0f;

void Rest(GameObject& picture) {
    Transform& t = picture.GetTransform();
    t.SetLocalPosition(AnimalTileOffline::kAnimalOffset);
    t.SetLocalScale(Vec3::One());
    t.SetLocalRotationZ(0.0f);
}

float IdlePhase(const GameObject& picture) {
    const GameObject* parent = picture.Parent();
    const auto* tile = parent ? parent->GetComponent<AnimalTileOffline>() : nullptr;
    if (!tile) return 0.0f;
    return std::fmod(kIdlePhasePerCell * static_cast<float>(tile->Row + tile->Column), kIdleCycle);
}

void PlayIdle(Animator& animator) {
    GameObject& picture = animator.GetGameObject();
    Rest(picture);
    Tweens::LocalMoveY(picture, AnimalTileOffline::kAnimalOffset.y + kIdleRise, kIdleCycle * 0.5f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetDelay(IdlePhase(picture));
}

// The endless part of the bounce. It starts from a sequence callback, outside the state's own
// call, so its tweens are aimed at the animator by hand: the next state must stop them.
void StartHopping(Animator& animator) {
    GameObject& picture = animator.GetGameObject();
    Transform& t = picture.GetTransform();
    t.SetLocalScale(kSquash);
    t.SetLocalRotationZ(-kWobbleDegrees);
    const float half = kHopCycle * 0.5f;
    Tweens::LocalMoveY(picture, AnimalTileOffline::kAnimalOffset.y + kHopRise, half)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetTarget(animator);
    Tweens::Scale(picture, Vec3::One(), half).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetTarget(animator);
    Tweens::LocalRotate(picture, kWobbleDegrees, half)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetTarget(animator);
}

void PlaySelect(Animator& animator) {
    GameObject& picture = animator.GetGameObject();
    Rest(picture);
    Ref<Animator> self(&animator);
    Tweens::Sequence()
        .Append(Tweens::Scale(picture, kPopScale, kPopGrowSeconds).SetEase(Ease::OutQuad))
        .Append(Tweens::Scale(picture, 1.0f, kPopSettleSeconds).SetEase(Ease::OutBack))
        .AppendCallback([self] {
            if (self) StartHopping(*self);
        });
}

}  // namespace

void AddAnimalStates(Animator& animator) {
    animator.AddState("Idle", PlayIdle);
    animator.AddState("Select", PlaySelect);
}

void RegisterAnimalPrefabs(SpriteSource loadSprite) {
    PrefabRegistry& prefabs = Engine::Current().Prefabs();
    for (std::string_view name : ListAnimalName) {
        std::string path = "Animals/" + std::string(name);
        prefabs.Register(path, [loadSprite, path](GameObject& root) {
            auto& renderer = root.AddComponent<SpriteRenderer>();
            renderer.sprite = loadSprite ? loadSprite(path) : nullptr;
            // A damaged picture still shows an animal of its own colour, so its pairs can be found.
            if (!renderer.sprite) renderer.sprite = StandInSprite(path, kAnimalDesignSize);
            renderer.sortingOrder = kAnimalSortingOrder;
            root.GetTransform().SetLocalPosition(AnimalTileOffline::kAnimalOffset);
            AddAnimalStates(root.AddComponent<Animator>());
        });
    }
}

}  // namespace pawpath
