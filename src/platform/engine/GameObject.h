#pragma once
// A scene object: a name, an active flag, a transform, children and components. The scene owns
// its root objects, a parent owns its children, an object owns its components; everyone else
// holds them through Ref<T>.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/CloneMap.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace pawpath {

class Engine;

class GameObject final : public Object {
    struct Key {};  // only the engine makes objects

public:
    GameObject(Key, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // --- Making and unmaking objects (in the current engine's scene) ---
    // A new active object, a root of the scene or a child of `parent`.
    static GameObject& Create(std::string name = "GameObject", GameObject* parent = nullptr);
    // A deep copy of `original` with all its children and components, as a child of `parent`
    // (a root when null), keeping the original's local transform and active flags. References
    // among the copied objects are remapped to the copies (Component::RemapRefs).
    static GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // The same, returning the copy of the given component (nullptr if it could not be copied).
    template <class T>
        requires std::is_base_of_v<Component, T>
    static T* Instantiate(const T& original, GameObject* parent = nullptr);
    // Builds the prefab registered under `path` (see Prefabs); nullptr and an error line when
    // there is none.
    static GameObject* Instantiate(std::string_view resourcePath, GameObject* parent = nullptr);

    // Destroyed at the end of the current frame step (between frames: at the end of the next).
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Destroyed now: OnDisable/OnDestroy run and every Ref turns false before this returns.
    static void DestroyImmediate(GameObject* object);
    // Keeps the object's root (and so the object) alive across scene loads.
    static void DontDestroyOnLoad(GameObject& object);
    // The first active object with this name, in creation order.
    static GameObject* Find(std::string_view name);

    // --- State ---
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // The engine's text form of an object, e.g. "SoundManager (GameObject)".
    std::string Describe() const;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // A kept object used again (a pool's copy) counts as made now, as a fresh copy would: it and
    // its components come last in the engine's orders (they update, and draw among equals,
    // after everything made before), it is its parent's last child, and references to its earlier
    // use are dead.
    void Renew();
    bool SurvivesSceneLoad() const;
    bool IsPendingDestroy() const { return pendingDestroy_; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    // --- Hierarchy ---
    GameObject* Parent() const { return parent_; }
    // Moves this object under `parent` (a root when null). With worldPositionStays the world
    // position, rotation and scale are kept; otherwise the local values are. Refuses (error line)
    // to make an object its own ancestor.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    GameObject& Child(int index) const { return *children_.at(static_cast<std::size_t>(index)); }
    // The first direct child with this name.
    GameObject* FindChild(std::string_view name) const;
    GameObject& Root();
    bool IsDescendantOf(const GameObject& ancestor) const;

    // --- Components ---
    template <class T, class... Args>
        requires std::is_base_of_v<Component, T>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    // This object first, then its children depth-first; inactive children only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    Component& ComponentAt(int index) const { return *components_.at(static_cast<std::size_t>(index)); }

private:
    friend class Engine;

    template <class T>
    static std::unique_ptr<Component> CloneAs(const Component& c) {
        if constexpr (std::is_copy_constructible_v<T>) {
            return std::make_unique<T>(static_cast<const T&>(c));
        } else {
            return nullptr;
        }
    }
    Component& Attach(std::unique_ptr<Component> component, Component::Cloner cloner);
    static GameObject& CopyTree(const GameObject& original, GameObject* parent, CloneMap& map);
    static GameObject& InstantiateMapped(const GameObject& original, GameObject* parent, CloneMap& map);

    std::string name_;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t index_ = 0;  // slot in the engine's object list
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool survives_ = false;       // only meaningful on roots
    bool pendingDestroy_ = false;
    bool destroyed_ = false;
};

// --- Template definitions ---

template <class T, class... Args>
    requires std::is_base_of_v<Component, T>
T& GameObject::AddComponent(Args&&... args) {
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...), &CloneAs<T>));
}

template <class T>
    requires std::is_base_of_v<Component, T>
T* GameObject::Instantiate(const T& original, GameObject* parent) {
    CloneMap map;
    InstantiateMapped(original.GetGameObject(), parent, map);
    return dynamic_cast<T*>(map.Find(&original));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_)
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* found = o->GetComponent<T>()) return found;
    return nullptr;
}

}  // namespace pawpath
