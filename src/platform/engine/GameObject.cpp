/*
 * Implements the object tree's own operations: copying, activation, reparenting, lookup and
 * attaching components, with lists and lifecycle callbacks left to the current engine. A copy is
 * made in two passes inside a batch: the tree is built while a map records each original and its
 * copy, then references are remapped, and only then can callbacks run. Activation and reparenting
 * share one pattern: refresh the flags of the subtree, and call Activate or Deactivate only if
 * this object's effective state changed.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Prefabs.h"
#include "platform/engine/TypeName.h"
#include "platform/services/Log.h"

namespace pawpath {

GameObject::GameObject(Key, std::string name) : name_(std::move(name)), transform_(*this) {}
GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    return Engine::Current().NewObject(std::move(name), parent);
}

GameObject& GameObject::CopyTree(const GameObject& original, GameObject* parent, CloneMap& map) {
    // Counted first: the copy may be placed inside the original (a copy beside its template's
    // children), and must not copy itself.
    const std::size_t childCount = original.children_.size();
    const std::size_t componentCount = original.components_.size();
    GameObject& copy = Engine::Current().NewObject(original.name_, parent);
    // NewObject makes active objects, so the flags are corrected here, before children are copied
    // and take their own state from this one.
    copy.activeSelf_ = original.activeSelf_;
    copy.activeInHierarchy_ = copy.activeSelf_ && (!parent || parent->activeInHierarchy_);
    copy.transform_.CopyLocal(original.transform_);
    map.Add(original, copy);
    for (std::size_t i = 0; i < componentCount; ++i) {
        const Component& c = *original.components_[i];
        if (c.destroyed_) continue;
        std::unique_ptr<Component> clone = c.Clone();
        // CloneAs yields null for a type without a copy constructor. The rest of the tree is still
        // copied, and the map gets no entry for the missing component.
        if (!clone) {
            Log::Error(DemangledTypeName(typeid(c)) + " on \"" + original.name_ + "\" cannot be copied; the copy goes without it");
            continue;
        }
        // The cloner is passed on so that the copy can itself be copied later.
        map.Add(c, copy.Attach(std::move(clone), c.cloner_));
    }
    // If an original with two children is copied under itself, children_ grows to three, but the
    // loop still ends at two.
    for (std::size_t i = 0; i < childCount; ++i) CopyTree(*original.children_[i], &copy, map);
    return copy;
}

// Needs the finished map: a component near the top may refer to an object deep in the tree that is
// copied much later.
static void RemapTree(GameObject& object, const CloneMap& map) {
    for (int i = 0; i < object.ComponentCount(); ++i) object.ComponentAt(i).RemapRefs(map);
    for (int i = 0; i < object.ChildCount(); ++i) RemapTree(object.Child(i), map);
}

GameObject& GameObject::InstantiateMapped(const GameObject& original, GameObject* parent, CloneMap& map) {
    Engine& engine = Engine::Current();
    // Closes when this function returns, after RemapTree. An active copy has therefore had Awake
    // and OnEnable by the time the caller gets it, unless an outer batch is still open.
    Engine::Batch batch(engine);  // nothing awakes before the references point at the copies
    GameObject& copy = CopyTree(original, parent, map);
    RemapTree(copy, map);
    return copy;
}

GameObject& GameObject::Instantiate(const GameObject& original, GameObject* parent) {
    CloneMap map;
    return InstantiateMapped(original, parent, map);
}

GameObject* GameObject::Instantiate(std::string_view resourcePath, GameObject* parent) {
    return Engine::Current().Prefabs().Instantiate(resourcePath, parent);
}

void GameObject::Destroy(GameObject* object) {
    // Only queues the request; the object stays usable until the engine's next flush. Null is
    // ignored.
    if (object) Engine::Current().RequestDestroy(*object);
}

void GameObject::Destroy(Component* component) {
    if (component) Engine::Current().RequestDestroy(*component);
}

void GameObject::DestroyImmediate(GameObject* object) {
    if (object) Engine::Current().DestroyNow(*object);
}

// The mark goes on whichever object is the root now. SurvivesSceneLoad looks at the root at the
// time of asking, so moving the object under another root can change the answer.
void GameObject::DontDestroyOnLoad(GameObject& object) { object.Root().survives_ = true; }

bool GameObject::SurvivesSceneLoad() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->survives_;
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    Engine::Current().ForEachObject([&](GameObject& o) {
        // ForEachObject cannot be stopped early, so the test on found keeps the first match while
        // the remaining objects are still visited.
        if (!found && o.activeInHierarchy_ && o.name_ == name) found = &o;
    });
    return found;
}

std::string GameObject::Describe() const { return name_ + " (GameObject)"; }

void GameObject::Renew() { Engine::Current().Renew(*this); }

void GameObject::SetActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    const bool parentActive = !parent_ || parent_->activeInHierarchy_;
    const bool wasActive = activeInHierarchy_;
    Engine& engine = Engine::Current();
    engine.RefreshHierarchy(*this, parentActive);
    // Under a hidden parent only activeSelf_ changes and no callbacks run. The new value takes
    // effect when the parent is shown.
    if (wasActive == activeInHierarchy_) return;
    if (activeInHierarchy_) {
        engine.Activate(*this);
    } else {
        engine.Deactivate(*this);
    }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (destroyed_ || parent == parent_) return;
    // Such a cycle would leave the objects owning one another, with no root leading to them.
    // IsDescendantOf does not count the object itself, hence the separate test.
    if (parent && (parent == this || parent->IsDescendantOf(*this))) {
        Log::Error("Cannot put \"" + name_ + "\" under its own descendant \"" + parent->name_ + "\"");
        return;
    }
    if (parent && parent->destroyed_) {
        Log::Error("Cannot put \"" + name_ + "\" under a destroyed object");
        return;
    }
    Engine& engine = Engine::Current();
    // Read before the move, since the world values depend on the chain of parents that is about to
    // change.
    const Vec3 worldPosition = transform_.Position();
    const float worldRotation = transform_.RotationZ();
    const Vec3 worldScale = transform_.LossyScale();
    // Must come before parent_ changes: DetachObject uses it to choose the list to search. Until
    // the object is adopted below, self is its only owner.
    std::unique_ptr<GameObject> self = engine.DetachObject(*this);
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else {
        engine.AdoptRoot(std::move(self));
    }
    if (worldPositionStays) {
        const Vec3 parentScale = parent ? parent->transform_.LossyScale() : Vec3::One();
        // A world scale of 3 under a parent scaled by 2 gives a local 1.5. On an axis where the
        // parent's scale is zero no local value could restore the world scale, so 0 is used
        // instead of dividing.
        auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        transform_.SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                                  divide(worldScale.z, parentScale.z)});
        // An object at 90 moved under a parent at 30 gets a local rotation of 60.
        transform_.SetLocalRotationZ(worldRotation - (parent ? parent->transform_.RotationZ() : 0.0f));
        transform_.SetPosition(worldPosition);
    }
    const bool wasActive = activeInHierarchy_;
    engine.RefreshHierarchy(*this, !parent_ || parent_->activeInHierarchy_);
    // Moving between two active parents ends here, so components see no OnDisable or OnEnable for
    // a mere change of place.
    if (wasActive == activeInHierarchy_) return;
    if (activeInHierarchy_) {
        engine.Activate(*this);
    } else {
        engine.Deactivate(*this);
    }
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& child : children_)
        if (!child->destroyed_ && child->name_ == name) return child.get();
    return nullptr;
}

GameObject& GameObject::Root() {
    GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return *root;
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

Component& GameObject::Attach(std::unique_ptr<Component> component, Component::Cloner cloner) {
    Engine& engine = Engine::Current();
    Component& ref = *component;
    ref.owner_ = this;
    ref.cloner_ = cloner;
    components_.push_back(std::move(component));
    // Registering comes before the Deferred test below, which compares the serial handed out here.
    engine.Register(ref);
    if (destroyed_) {
        Log::Error("Component added to the destroyed object \"" + name_ + "\" never runs");
        ref.destroyed_ = true;
        ref.MarkDestroyed();
        return ref;
    }
    // Otherwise Awake waits, either for the batch to close or for the object to become active. As
    // in Activate, enabled_ is read only after Awake has had its chance to change it.
    if (!engine.Deferred(ref) && activeInHierarchy_) {
        engine.WakeUp(ref);
        if (ref.enabled_) engine.Enable(ref);
    }
    return ref;
}

}  // namespace pawpath
