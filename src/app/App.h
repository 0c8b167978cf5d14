#pragma once
// The running game: everything the command line asks for opened in order, the frame loop, and
// the way out.
//
// Start-up: the data folder and the services (log file, saved settings) → the random seed
// (logged) → the device's screen size and reachability → display, sound device, resources →
// the engine, the pointer and the UI → every scene registered → the ad mediator, made before the
// first scene → the first scene. A frame: SDL's events (quit, focus, minimise), the engine's step
// with the pointer and the UI's input step inside it, the vibration tick, then drawing (world,
// widgets, immediate mode) and presenting. A window waits out the rest of the frame for the
// target frame rate; a headless run never waits. Under --fixed-dt the device's wall clock
// (platform/services/Clock.h) is simulated too: it starts at the real time and moves on by the
// step every frame, so what reads it decides the same on a fast machine and on a loaded one. At the end: the screenshot, the --stats line,
// the services stopped. With --autoplay the bot (bot/Autoplay.h) looks at the screen and touches
// through the input queue before each frame, outside the frame's figures; --levels ends the run
// after that many clears. With --report-state a line describing the screen (bot/ScreenReport.h)
// is printed after each frame that changed it.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsPlugins.h"
#include "app/FrameStats.h"
#include "app/HeapCount.h"
#include "app/Options.h"
#include "platform/sdl/Input.h"

namespace pawpath {

class AdSdkRuntime;
class FakeClock;
class FrameLog;
class AutoplayBot;
class ScreenReport;
class Engine;
class SimulatedConsent;
class SimulatedNetworkA;
class SimulatedNetworkB;
class PointerInput;
class TransitionCanvas;
class UISystem;
class WorldPass;
class ScopedGraphics;
class ScopedAudioBackend;
namespace sdl {
class AudioDevice;
class Canvas;
class Display;
class Resources;
}  // namespace sdl

// The scene a run starts on, or why it cannot start.
struct FirstScene {
    std::string name;
    std::string error;  // set: exit with code 2
};
// --scene when it names a registered scene (an unknown one is an error); by default "Title"
// ("GameOffline" for the bot). `registered` is the sorted list of scene names.
FirstScene ChooseFirstScene(const Options& options, const std::vector<std::string>& registered);

class App {
public:
    static constexpr float kMaxFrameSeconds = 0.1f;  // a stall never advances time by more

    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Opens everything and loads the first scene. 0 to go on; otherwise the exit code (2 for a
    // request that cannot be met, 1 when the display cannot open), after an error line.
    int Start();
    // One frame. False once the game should stop (quit, or --frames reached).
    bool Frame();
    // The halves of a frame, for benchmarks: events and the step, then the drawing.
    void Update();
    void Draw();
    // Screenshot, stats line, the scene torn down, services stopped; the exit code.
    int Finish();
    // Start, frames until the end, Finish; the exit code. Blocks until the end (tests).
    int Run();
    // The same for main, on the desktop and in the browser: the frames run from the host's frame
    // loop (see platform/mainloop/FrameLoop.h) and the app is destroyed after Finish. On the
    // desktop it returns the exit code at the end; in the browser it returns 0 at once (or the
    // code of a failed start) and the page goes on running the app.
    static int RunUntilDone(std::unique_ptr<App> app);

    Engine& GetEngine() { return *engine_; }
    sdl::Display& Display() { return *display_; }
    sdl::Input& Input() { return *input_; }
    sdl::Canvas& Canvas() { return *canvas_; }
    UISystem& UI() { return *ui_; }
    const FrameStats& Stats() const { return stats_; }
    // Counts the heap allocations of every frame for --stats (null: not counted).
    void CountHeapWith(HeapCounter counter) { heapCounter_ = counter; }
    long long FramesRun() const { return frames_; }
    bool QuitRequested() const { return quit_; }

private:
    using Clock = std::chrono::steady_clock;

    int PrepareScenes(std::string& first);
    std::string FriendRelay() const;
    // The services file of the run: --services-file, else the shipped one.
    std::filesystem::path ServicesFile() const;
    // The simulated ad SDKs and the mediator over them (or over nothing with --no-ads).
    int StartAds(AdsPlugins plugins);
    void StopAds();
    void HandleSystemEvents(const std::vector<sdl::InputEvent>& events);
    float NextFrameTime();
    void WaitForFrameRate(Clock::time_point frameStart) const;

    Options options_;
    FrameStats stats_;
    std::unique_ptr<FrameLog> frameLog_;  // --frame-log
    HeapCounter heapCounter_ = nullptr;
    std::unique_ptr<sdl::Display> display_;
    std::unique_ptr<sdl::AudioDevice> audio_;
    std::unique_ptr<sdl::Resources> resources_;
    std::unique_ptr<sdl::Canvas> canvas_;
    std::unique_ptr<sdl::Input> input_;
    std::unique_ptr<ScopedGraphics> graphics_;
    std::unique_ptr<ScopedAudioBackend> audioBackend_;
    std::unique_ptr<TransitionCanvas> transitionCanvas_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PointerInput> pointer_;
    std::unique_ptr<UISystem> ui_;
    std::unique_ptr<WorldPass> world_;
    std::unique_ptr<AutoplayBot> bot_;  // --autoplay
    std::unique_ptr<AdSdkRuntime> adRuntime_;
    std::unique_ptr<SimulatedNetworkA> networkA_;
    std::unique_ptr<SimulatedNetworkB> networkB_;
    std::unique_ptr<SimulatedConsent> consent_;
    std::unique_ptr<ScreenReport> report_;  // --report-state
    // --fixed-dt: the device's wall clock as the game sees it, moved on by the step every frame.
    std::unique_ptr<FakeClock> simulatedWall_;
    const std::vector<sdl::InputEvent>* frameEvents_ = nullptr;
    Clock::time_point lastFrame_{};
    double updateMs_ = 0;
    long long frames_ = 0;
    std::uint64_t scenesDrawn_ = 0;  // scene builds when a frame was last drawn
    bool started_ = false;
    bool servicesStarted_ = false;
    bool quit_ = false;
};

}  // namespace pawpath
