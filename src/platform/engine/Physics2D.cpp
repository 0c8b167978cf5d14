/*
 * Answers which objects lie under a world point by walking the current engine's components on
 * every query, with no spatial index. VisitHits filters the colliders and hands each match to a
 * visitor; the single query keeps the best match as it goes, while the full query collects and
 * sorts them. Both rank by Above, so they agree on the topmost object.
 */
#include "platform/engine/Physics2D.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"

namespace pawpath {

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    // The point takes the object's own z, so it lies in the object's plane before scale and
    // rotation are undone.
    const Vec3 local = GetTransform().InverseTransformPoint({world.x, world.y, GetTransform().Position().z});
    const Vec2 half = size * 0.5f;
    return local.x >= offset.x - half.x && local.x <= offset.x + half.x && local.y >= offset.y - half.y &&
           local.y <= offset.y + half.y;
}

Bounds BoxCollider2D::GetBounds() const {
    const Vec2 half = size * 0.5f;
    return GetTransform().WorldBox(offset - half, offset + half);
}

namespace {

struct Hit {
    GameObject* object;
    int order;
    std::size_t rank;  // creation order of the collider
};

template <class F>
void VisitHits(Vec2 world, F&& visit) {
    std::size_t rank = 0;
    Engine::Current().ForEachComponent([&](Component& c) {
        // Counts every component, not just colliders; the gaps do no harm because ranks are only
        // compared.
        ++rank;
        auto* box = dynamic_cast<BoxCollider2D*>(&c);
        if (!box || !box->IsActiveAndEnabled() || !box->OverlapPoint(world)) return;
        const auto* renderer = box->GetGameObject().GetComponent<SpriteRenderer>();
        visit(Hit{&box->GetGameObject(), renderer ? renderer->sortingOrder : 0, rank});
    });
}

// Ranks are distinct within one walk, so two hits never tie and std::sort gets a strict order.
bool Above(const Hit& a, const Hit& b) { return a.order != b.order ? a.order > b.order : a.rank > b.rank; }

}  // namespace

GameObject* Physics2D::OverlapPoint(Vec2 world) {
    bool found = false;
    Hit best{};
    VisitHits(world, [&](const Hit& h) {
        if (!found || Above(h, best)) best = h;
        found = true;
    });
    return found ? best.object : nullptr;
}

// An object with several matching colliders appears once for each of them.
std::vector<GameObject*> Physics2D::OverlapPointAll(Vec2 world) {
    std::vector<Hit> hits;
    VisitHits(world, [&](const Hit& h) { hits.push_back(h); });
    std::sort(hits.begin(), hits.end(), Above);
    std::vector<GameObject*> objects;
    for (const Hit& h : hits) objects.push_back(h.object);
    return objects;
}

}  // namespace pawpath
