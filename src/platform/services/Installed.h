#pragma once
// What the app installs for game code to reach, such as the display and the sound device: one
// value of each kind, empty until the app installs it, and a scope that installs one while alive
// and then puts back the one before it (the app, tests). Main thread only.
#include <utility>

namespace pawpath {

template <class Value>
class Installed {
public:
    Installed() = delete;

    static Value& Current() {
        static Value value{};
        return value;
    }
};

template <class Value>
class ScopedInstall {
public:
    explicit ScopedInstall(Value value) : previous_(std::exchange(Installed<Value>::Current(), value)) {}
    ~ScopedInstall() { Installed<Value>::Current() = previous_; }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

private:
    Value previous_;
};

}  // namespace pawpath
