#pragma once
// Scenes by name. A scene is a builder function that creates the scene's objects; loading a
// scene destroys every object not marked to survive scene loads and runs the builder.
//
// A direct load asked during a frame happens at the end of that frame step (after the updates,
// routines, tweens and late updates, before drawing); asked outside a frame, at once. A
// background load finishes after kBackgroundFrames frame steps; its operation reports progress
// and isDone. An unknown name writes an error line and the current scene keeps running.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pawpath {

class Engine;

using SceneBuilder = std::function<void()>;

// A background load in progress, shared between the engine and whoever polls it.
class SceneLoad {
public:
    const std::string& SceneName() const { return name_; }
    float Progress() const { return progress_; }  // 0 → 1
    bool IsDone() const { return done_; }
    // Done without loading: the name was unknown, or a later load replaced this one.
    bool Failed() const { return failed_; }

private:
    friend class SceneManagerState;
    std::string name_;
    float progress_ = 0;
    int frames_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

class SceneManagerState {
public:
    static constexpr int kBackgroundFrames = 3;

    explicit SceneManagerState(Engine& engine);

    void Register(std::string name, SceneBuilder builder);
    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;  // sorted

    bool Load(std::string_view name);
    std::shared_ptr<const SceneLoad> LoadAsync(std::string_view name);
    const std::string& ActiveName() const { return active_; }
    // Scenes built so far: a change tells the drawing that a new scene's first frame is drawn.
    std::uint64_t Builds() const { return builds_; }

    // Called by the engine at the safe point of each frame.
    void ApplyPending();

private:
    const SceneBuilder* Find(std::string_view name) const;
    void Switch(const std::string& name);

    Engine& engine_;
    std::unordered_map<std::string, SceneBuilder> builders_;
    std::string active_;
    std::string pending_;
    bool hasPending_ = false;
    bool switching_ = false;  // a builder asking for a scene waits for the next safe point
    std::uint64_t builds_ = 0;
    std::shared_ptr<SceneLoad> background_;
};

// The scene calls of game code, on the current engine.
class SceneManager {
public:
    static void Register(std::string name, SceneBuilder builder);
    static bool LoadScene(std::string_view name);
    static std::shared_ptr<const SceneLoad> LoadSceneAsync(std::string_view name);
    static const std::string& ActiveSceneName();
};

}  // namespace pawpath
