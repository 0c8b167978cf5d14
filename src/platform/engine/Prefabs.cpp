/*
 * Keeps prefab builders by path and runs one on a freshly created object to make an instance.
 * Registering a path again replaces its builder, and objects already built are unaffected.
 */
#include "platform/engine/Prefabs.h"

#include "platform/engine/Engine.h"
#include "platform/services/Log.h"

namespace pawpath {

void PrefabRegistry::Register(std::string path, PrefabBuilder builder) { builders_[std::move(path)] = std::move(builder); }

bool PrefabRegistry::Has(std::string_view path) const { return builders_.count(std::string(path)) > 0; }

GameObject* PrefabRegistry::Instantiate(std::string_view path, GameObject* parent) {
    auto it = builders_.find(std::string(path));
    if (it == builders_.end()) {
        Log::Error("Resource \"" + std::string(path) + "\" not found");
        return nullptr;
    }
    const auto slash = path.rfind('/');
    // "Animals/Bat" names the object "Bat"; a path without a slash is used whole.
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    const PrefabBuilder build = it->second;  // the builder may register more prefabs
    // Opened before the root exists and held until return, so the batch covers the whole build.
    Engine::Batch batch(engine_);
    GameObject& root = GameObject::Create(std::move(name), parent);
    build(root);
    return &root;
}

}  // namespace pawpath
