/*
 * Draws a joined pair's path with copies of sprite templates that stay for a given time. Lines and
 * joints both get their copy from one helper, which either borrows it from the caller's
 * SpriteCopies or instantiates it and schedules its destruction. Lines are then placed at the
 * segment's middle and stretched, while joints are only placed.
 */
#include "board/PathLines.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Tweens.h"

namespace pawpath {

namespace {

// A live copy of a hidden template beside it for `seconds`: destroyed then, or kept by `copies`.
SpriteRenderer* CopyFor(const SpriteRenderer& prefab, float seconds, SpriteCopies* copies) {
    if (copies) return copies->Show(prefab, seconds);
    SpriteRenderer* copy = GameObject::Instantiate(prefab, prefab.GetGameObject().Parent());
    if (!copy) return nullptr;
    GameObject& object = copy->GetGameObject();
    object.SetActive(true);
    Ref<GameObject> self(&object);
    Tweens::Sequence()
        .AppendInterval(seconds)
        .AppendCallback([self] { GameObject::Destroy(self.Get()); })
        .SetTarget(object);
    return copy;
}

}  // namespace

SpriteRenderer* CreatePathLine(const SpriteRenderer& prefab, Vec3 from, Vec3 to, float seconds,
                               SpriteCopies* copies) {
    SpriteRenderer* line = CopyFor(prefab, seconds, copies);
    if (!line) return nullptr;
    GameObject& object = line->GetGameObject();
    Transform& t = object.GetTransform();
    float length;
    // Equal x means a vertical segment. Anything else is drawn as horizontal at from.y, and to.y
    // is ignored, so a slanted pair would come out wrong.
    if (Approximately(from.x, to.x)) {
        t.SetPosition({from.x, from.y + (to.y - from.y) * 0.5f, 0.0f});
        length = std::fabs(from.y - to.y);
    } else {
        t.SetLocalRotationZ(90.0f);
        t.SetPosition({from.x + (to.x - from.x) * 0.5f, from.y, 0.0f});
        length = std::fabs(from.x - to.x);
    }
    // The template may itself be scaled: stretch relative to its drawn height.
    const float drawnHeight = prefab.GetBounds().size.y;
    const float baseScale = prefab.GetTransform().LocalScale().y;
    Vec3 scale = t.LocalScale();
    // A template 2 units high at scale 0.5 needs 0.5 * 6 / 2 = 1.5 to cover 6 units. A template
    // without height gives 0 instead of a division by zero.
    scale.y = drawnHeight > 0 ? baseScale * length / drawnHeight : 0.0f;
    t.SetLocalScale(scale);
    return line;
}

void DrawPathLines(const SpriteRenderer& prefab, const ConnectResult& result,
                   const std::function<Vec3(CellPos)>& point, float seconds, SpriteCopies* copies) {
    const auto& p = result.path.points;
    if (result.kind == ConnectKind::Line) {
        CreatePathLine(prefab, point(p[0]), point(p[3]), seconds, copies);
        return;
    }
    // When two neighbouring points coincide, as at the end of an L, the length is 0 and that copy
    // is scaled to nothing.
    for (std::size_t i = 0; i + 1 < p.size(); ++i) CreatePathLine(prefab, point(p[i]), point(p[i + 1]), seconds, copies);
}

void DrawPathJoints(const SpriteRenderer& joint, const ConnectResult& result,
                    const std::function<Vec3(CellPos)>& point, float seconds, SpriteCopies* copies) {
    if (result.kind == ConnectKind::Line) return;
    const auto& p = result.path.points;
    // An L's second turning point is tile2's own cell.
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
        if (p[i] == p[0] || p[i] == p[3]) continue;
        SpriteRenderer* copy = CopyFor(joint, seconds, copies);
        // One failed copy ends the joints, whereas the line loop carries on.
        if (!copy) return;
        const Vec3 at = point(p[i]);
        copy->GetGameObject().GetTransform().SetPosition({at.x, at.y, 0.0f});
    }
}

}  // namespace pawpath
