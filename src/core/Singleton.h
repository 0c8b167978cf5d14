#pragma once
// The two singleton bases through which controllers find one another.
//
//   Singleton<T>       an application-wide service: the first lookup finds the T in the loaded
//                      scene or creates a holder object for one that survives scene loads.
//   SceneSingleton<T>  a controller placed in one scene, never created on demand: the lookup
//                      finds it and runs its one-time Init; a missing or second one is an error.
//
// Both hold their instance weakly, so a destroyed instance counts as empty without being cleared.
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/TypeName.h"
#include "platform/services/Log.h"

namespace pawpath {

template <class T>
class Singleton : public Component {
public:
    // Never null: finds the live T, or makes a holder object carrying a new one.
    static T* Instance();

protected:
    Singleton() = default;
    Singleton(const Singleton&) = default;
    // The destroy log line always comes first; derived classes add their own teardown here.
    virtual void OnSingletonDestroy() {}

private:
    void OnDestroy() final;

    static inline Ref<T> _instance;
    // Recursive: the new T awakes inside the lookup and may look itself up from there.
    static inline std::recursive_mutex _lock;
};

// A component with a once-only initialisation hook.
class ComponentWithInit : public Component {
public:
    void InitIfNeeded() {
        if (_isInitialized) return;
        Init();
        _isInitialized = true;
    }

protected:
    ComponentWithInit() = default;
    ComponentWithInit(const ComponentWithInit&) = default;
    virtual void Init() {}

private:
    bool _isInitialized = false;
};

template <class T>
class SceneSingleton : public ComponentWithInit {
public:
    // The scene's T after its Init has run; null (and an error line) when the scene has none.
    // Main thread only.
    static T* Instance();

protected:
    SceneSingleton() = default;
    SceneSingleton(const SceneSingleton&) = default;
    // The duplicate check: the first T to awake becomes the instance; a later one reports itself
    // and keeps running.
    void Awake() final;

private:
    static inline Ref<T> _instance;
};

// --- Template definitions ---

template <class T>
T* Singleton<T>::Instance() {
    static_assert(std::is_base_of_v<Singleton<T>, T>, "T must derive from Singleton<T>");
    std::lock_guard lock(_lock);
    if (_instance) return _instance.Get();

    const std::vector<T*> found = FindObjectsOfType<T>();
    _instance = found.empty() ? nullptr : found.front();
    if (found.size() >= 2) {
        Log::Info(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
            "scene might fix it.");
        return _instance.Get();
    }
    if (!_instance) {
        GameObject& holder = GameObject::Create(TypeName<T>());
        GameObject::DontDestroyOnLoad(holder);
        _instance = &holder.AddComponent<T>();
        Log::Info("[Singleton] An instance of " + TypeName<T>() + " is needed in the scene, so '" + holder.Describe() +
                  "' was created with DontDestroyOnLoad.");
    } else {
        Log::Info("[Singleton] Using instance already created: " + _instance->GetGameObject().Name());
    }
    return _instance.Get();
}

template <class T>
void Singleton<T>::OnDestroy() {
    Log::Info("Destroyed singleton: " + GetGameObject().Name());
    OnSingletonDestroy();
}

template <class T>
T* SceneSingleton<T>::Instance() {
    static_assert(std::is_base_of_v<SceneSingleton<T>, T>, "T must derive from SceneSingleton<T>");
    if (_instance) return _instance.Get();
    _instance = FindObjectOfType<T>();
    if (!_instance) {
        Log::Error(TypeName<T>() + " is nothing");
        return nullptr;
    }
    _instance->InitIfNeeded();
    return _instance.Get();
}

template <class T>
void SceneSingleton<T>::Awake() {
    if (Instance() != static_cast<T*>(this)) Log::Error(TypeName<T>() + " is duplicated");
}

}  // namespace pawpath
