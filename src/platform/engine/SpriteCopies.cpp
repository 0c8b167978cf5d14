/*
 * Lends out copies of a template renderer for a set time and takes them back for reuse. Show picks
 * a matching hidden copy or instantiates one, then starts a sequence on the copy's object whose
 * callback hands it to Back. Back hides the copy and moves its record from out_ to kept_, or
 * destroys the copy when it has no live record. Show drops dead records from both lists before it
 * looks for a match.
 */
#include "platform/engine/SpriteCopies.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Tweens.h"

namespace pawpath {
namespace {

// The one component is the renderer itself. Reuse resets only the object's transform and the
// renderer's fields, so state in other components or children would carry over.
bool Keepable(const GameObject& object) { return object.ChildCount() == 0 && object.ComponentCount() == 1; }

}  // namespace

bool SpriteCopies::Copy::Live() const {
    const auto life = prefabLife.lock();
    return copy && life && *life;
}

SpriteRenderer* SpriteCopies::Show(const SpriteRenderer& prefab, float seconds) {
    const GameObject& original = prefab.GetGameObject();
    std::erase_if(kept_, [](const Copy& c) { return !c.Live(); });  // gone with their scene
    std::erase_if(out_, [](const Copy& c) { return !c.Live(); });
    // Templates are matched by address, which a later object could reuse, so dead records must be
    // gone by now. The parent is compared too, since the template may have moved since the copy
    // was made.
    const auto ready = std::find_if(kept_.begin(), kept_.end(), [&](const Copy& c) {
        return c.prefab == &prefab && c.copy->GetGameObject().Parent() == original.Parent();
    });
    SpriteRenderer* copy = nullptr;
    if (ready != kept_.end()) {
        copy = ready->copy.Get();
        kept_.erase(ready);
        // Back to what a fresh copy of the template is.
        GameObject& object = copy->GetGameObject();
        // Ends tweens left from the last showing; it must come before the new timer below, which
        // targets the same object.
        Tweens::Kill(object);
        object.GetTransform().CopyLocal(original.GetTransform());
        copy->sprite = prefab.sprite;
        copy->color = prefab.color;
        copy->sortingOrder = prefab.sortingOrder;
        copy->flipX = prefab.flipX;
        copy->flipY = prefab.flipY;
        copy->SetEnabled(prefab.Enabled());
        object.Renew();
    } else {
        copy = GameObject::Instantiate(prefab, original.Parent());
        if (!copy) return nullptr;
    }
    GameObject& object = copy->GetGameObject();
    object.SetActive(true);
    const Ref<SpriteRenderer> shown(copy);
    // Without a record here, Back destroys the copy instead of keeping it.
    if (Keepable(original)) out_.push_back({shown, &prefab, prefab.LifeToken()});
    Tweens::Sequence()
        .AppendInterval(seconds)
        .AppendCallback([pool = Ref<SpriteCopies>(this), shown] {
            if (pool) {
                pool->Back(shown);
            } else if (shown) {
                GameObject::Destroy(&shown->GetGameObject());
            }
        })
        .SetTarget(object);
    return copy;
}

void SpriteCopies::Back(const Ref<SpriteRenderer>& copy) {
    SpriteRenderer* renderer = copy.Get();
    if (!renderer) return;
    const auto out = std::find_if(out_.begin(), out_.end(), [&](const Copy& c) { return c.copy.Is(renderer); });
    if (out == out_.end() || !out->Live()) {
        if (out != out_.end()) out_.erase(out);
        GameObject::Destroy(&renderer->GetGameObject());
        return;
    }
    Copy kept = std::move(*out);
    out_.erase(out);
    renderer->GetGameObject().SetActive(false);
    kept_.push_back(std::move(kept));
}

}  // namespace pawpath
