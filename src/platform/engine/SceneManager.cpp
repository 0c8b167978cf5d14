/*
 * Switches between registered scenes by destroying the roots that don't survive and running the
 * new scene's builder. Load switches at once when no frame or switch is under way, and otherwise
 * leaves a request for ApplyPending. Background loads do no work ahead of time: they count
 * ApplyPending calls, report progress, and then switch in one go. One direct and one background
 * request can wait at a time, and the direct one wins.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/services/Log.h"

namespace pawpath {
namespace {

void LogUnknown(std::string_view name) {
    Log::Error("Scene \"" + std::string(name) + "\" is not registered; the current scene keeps running");
}

}  // namespace

SceneManagerState::SceneManagerState(Engine& engine) : engine_(engine) {}

void SceneManagerState::Register(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

// The pointer refers to the stored builder, so Switch copies the builder before running it.
const SceneBuilder* SceneManagerState::Find(std::string_view name) const {
    auto it = builders_.find(std::string(name));
    return it == builders_.end() ? nullptr : &it->second;
}

bool SceneManagerState::Has(std::string_view name) const { return Find(name) != nullptr; }

std::vector<std::string> SceneManagerState::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : builders_) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

bool SceneManagerState::Load(std::string_view name) {
    if (!Find(name)) {
        LogUnknown(name);
        return false;
    }
    // switching_ also defers a Load made by a scene's own builder, which would otherwise start
    // tearing down a half-built scene.
    if (!engine_.InFrame() && !switching_) {
        Switch(std::string(name));
        return true;
    }
    // A later request overwrites an earlier one that has not been applied, although both calls
    // returned true.
    pending_ = std::string(name);
    hasPending_ = true;
    return true;
}

std::shared_ptr<const SceneLoad> SceneManagerState::LoadAsync(std::string_view name) {
    auto load = std::make_shared<SceneLoad>();
    load->name_ = std::string(name);
    // An unknown name yields a handle that is already done and failed, and leaves a waiting
    // background load alone.
    if (!Find(name)) {
        LogUnknown(name);
        load->done_ = load->failed_ = true;
        return load;
    }
    if (background_) background_->done_ = background_->failed_ = true;  // replaced
    background_ = load;
    return load;
}

void SceneManagerState::ApplyPending() {
    if (hasPending_) {
        // The request is cleared before switching, so one made by the new scene's builder is kept
        // for the next call.
        hasPending_ = false;
        if (background_) {
            background_->done_ = background_->failed_ = true;
            background_.reset();
        }
        const std::string name = std::move(pending_);
        Switch(name);
        return;
    }
    if (!background_) return;
    SceneLoad& load = *background_;
    ++load.frames_;
    if (load.frames_ < kBackgroundFrames) {
        // If kBackgroundFrames were 4, the first three calls would report 0.25, 0.5 and 0.75, and
        // the fourth would switch.
        load.progress_ = static_cast<float>(load.frames_) / kBackgroundFrames;
        return;
    }
    // Moved out first, so a LoadAsync made during the switch becomes a new request instead of
    // marking this one as failed.
    std::shared_ptr<SceneLoad> finished = std::move(background_);
    Switch(finished->name_);
    finished->progress_ = 1;
    finished->done_ = true;
}

void SceneManagerState::Switch(const std::string& name) {
    const SceneBuilder* builder = Find(name);
    if (!builder) return;
    // Every root that does not survive goes, in creation order; objects made by their
    // OnDestroy are not survivors either.
    for (std::size_t i = 0; i < engine_.roots_.size();) {
        // The index advances only past survivors; the loop relies on DestroyNow taking the root
        // out of roots_, which brings the next one to position i.
        GameObject& root = *engine_.roots_[i];
        if (root.SurvivesSceneLoad()) {
            ++i;
        } else {
            engine_.DestroyNow(root);
        }
    }
    active_ = name;
    const SceneBuilder build = *builder;  // the builder may register scenes
    switching_ = true;
    {
        Engine::Batch batch(engine_);
        build();
    }
    // Reset after the batch has closed, so a Load made while the batch ends is deferred too.
    switching_ = false;
    ++builds_;
}

void SceneManager::Register(std::string name, SceneBuilder builder) {
    Engine::Current().Scenes().Register(std::move(name), std::move(builder));
}
bool SceneManager::LoadScene(std::string_view name) { return Engine::Current().Scenes().Load(name); }
std::shared_ptr<const SceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    return Engine::Current().Scenes().LoadAsync(name);
}
const std::string& SceneManager::ActiveSceneName() { return Engine::Current().Scenes().ActiveName(); }

}  // namespace pawpath
