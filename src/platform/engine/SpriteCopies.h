#pragma once
// Copies of sprite templates for effects that put them on screen for a moment (a path, a burst
// of stars): when its moment is over a copy is hidden and kept, and handed out again, so once the
// pool has grown to what is on screen at once an effect makes no object. A copy shown is what
// GameObject::Instantiate would make, then shown: beside its template (a child of the template's
// parent), with the template's transform and look, counted as made now (see GameObject::Renew).
//
// Only a template whose object holds its renderer alone (no children, no other component) is
// kept so; a copy of any other is destroyed when its moment is over, as before.
#include <memory>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"

namespace pawpath {

class SpriteCopies : public Object {
public:
    SpriteCopies() = default;
    // A copy of the pool starts empty: what the original keeps is the original's.
    SpriteCopies(const SpriteCopies& other) : Object(other) {}
    SpriteCopies& operator=(const SpriteCopies&) { return *this; }

    // An active copy of `prefab` for `seconds` (scaled time), then hidden and kept; null when it
    // cannot be copied. The copy dies with its template's scene like any copy.
    SpriteRenderer* Show(const SpriteRenderer& prefab, float seconds);
    std::size_t Kept() const { return kept_.size(); }

private:
    struct Copy {
        Ref<SpriteRenderer> copy;
        const SpriteRenderer* prefab = nullptr;
        std::weak_ptr<const bool> prefabLife;
        bool Live() const;
    };
    void Back(const Ref<SpriteRenderer>& copy);

    std::vector<Copy> kept_;  // hidden, ready
    std::vector<Copy> out_;   // on screen
};

}  // namespace pawpath
