#pragma once
// The ad tests run the game at a fixed step of 1/60 s, so a wait in seconds is a count of frames.
#include "app/App.h"

namespace pawpath::test {

inline constexpr float kFrame = 1.0f / 60;

inline void RunSeconds(App& app, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) app.Frame();
}

// Frames until `ready` holds, for at most `seconds`; whether it came.
template <class Ready>
bool RunWithin(App& app, float seconds, Ready ready) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
        if (ready()) return true;
        app.Frame();
    }
    return ready();
}

}  // namespace pawpath::test
