#pragma once
// Frame time. The engine is stepped from outside with the real (unscaled) length of each frame;
// the scaled values follow the time scale. Static accessors read the current engine.
namespace pawpath {

struct FrameTime {
    float deltaTime = 0;          // scaled length of the current frame, seconds
    float unscaledDeltaTime = 0;  // real length of the current frame
    double time = 0;              // scaled seconds since the engine started
    double unscaledTime = 0;      // real seconds since the engine started
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    long long frameCount = 0;     // frame steps begun so far
    int targetFrameRate = -1;     // a setting for the main loop; -1: as fast as the display allows
};

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double Elapsed();
    static double UnscaledElapsed();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    // Negative or non-finite scales are refused (error line) and leave the scale unchanged.
    static void SetTimeScale(float scale);
    static long long FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace pawpath
