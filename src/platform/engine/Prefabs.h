#pragma once
// Resources that are scene objects: named templates ("Animals/Bat") registered with a builder
// that fills a fresh object. Instantiating one builds the object tree (the same as copying a
// template) and only then awakes its components.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pawpath {

class Engine;
class GameObject;

// Fills `root`, a new object named after the last part of the path, with components and children.
using PrefabBuilder = std::function<void(GameObject& root)>;

class PrefabRegistry {
public:
    explicit PrefabRegistry(Engine& engine) : engine_(engine) {}

    void Register(std::string path, PrefabBuilder builder);
    bool Has(std::string_view path) const;
    // nullptr and an error line when nothing is registered under the path.
    GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);

private:
    Engine& engine_;
    std::unordered_map<std::string, PrefabBuilder> builders_;
};

}  // namespace pawpath
