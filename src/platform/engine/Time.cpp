/*
 * Reads and sets the clock values of the current engine. Each call fetches the engine's FrameTime
 * through Now and keeps nothing here, so a change of current engine takes effect at the next call.
 */
#include "platform/engine/Time.h"

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/services/Log.h"

namespace pawpath {

static FrameTime& Now() { return Engine::Current().Timing(); }

float Time::DeltaTime() { return Now().deltaTime; }
float Time::UnscaledDeltaTime() { return Now().unscaledDeltaTime; }
double Time::Elapsed() { return Now().time; }
double Time::UnscaledElapsed() { return Now().unscaledTime; }
float Time::FixedDeltaTime() { return Now().fixedDeltaTime; }
float Time::TimeScale() { return Now().timeScale; }
long long Time::FrameCount() { return Now().frameCount; }
int Time::TargetFrameRate() { return Now().targetFrameRate; }
void Time::SetTargetFrameRate(int framesPerSecond) { Now().targetFrameRate = framesPerSecond; }

void Time::SetFixedDeltaTime(float seconds) {
    // The negated comparison also refuses NaN, which compares false with everything; infinity
    // passes it and is caught by isfinite. The old step stays in force.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::Error("Fixed time step must be a positive number of seconds, got " + std::to_string(seconds));
        return;
    }
    Now().fixedDeltaTime = seconds;
}

void Time::SetTimeScale(float scale) {
    // Zero is accepted here, unlike for the fixed step.
    if (!(scale >= 0) || !std::isfinite(scale)) {
        Log::Error("Time scale must be zero or more, got " + std::to_string(scale));
        return;
    }
    Now().timeScale = scale;
}

}  // namespace pawpath
