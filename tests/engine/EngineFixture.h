#pragma once
// A fresh engine per test, stepped with a fixed frame time, and a component that writes down
// every lifecycle call it gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace pawpath::testing {

using Journal = std::vector<std::string>;

class Recorder : public Component {
public:
    explicit Recorder(Journal& journal, std::string tag = "") : journal_(&journal), tag_(std::move(tag)) {}

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }

private:
    void Note(const char* what) { journal_->push_back(tag_.empty() ? what : tag_ + "." + what); }
    Journal* journal_;
    std::string tag_;
};

class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void Steps(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }

    Journal j;  // declared first: components may still write to it while the engine shuts down
    Engine engine;
};

}  // namespace pawpath::testing
