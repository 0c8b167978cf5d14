#include "app/App.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

#include "ads/AdsNetworks.h"
#include "ads/AdsvertMachine.h"
#include "app/AdsWiring.h"
#include "app/FrameLog.h"
#include "board/levels/LevelTableLoader.h"
#include "bot/Autoplay.h"
#include "bot/BattleAutoplay.h"
#include "bot/ScreenReport.h"
#include "core/CustomVibration.h"
#include "core/NativeShare.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/AdSdkRuntime.h"
#include "platform/adsdk/SimulatedConsent.h"
#include "platform/adsdk/SimulatedNetworkA.h"
#include "platform/adsdk/SimulatedNetworkB.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Pointer.h"
#include "platform/mainloop/FrameLoop.h"
#include "platform/render/Graphics.h"
#include "platform/render/SpriteLoading.h"
#include "platform/render/WorldPass.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/Canvas.h"
#include "platform/sdl/Device.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/ResourcePath.h"
#include "platform/sdl/Resources.h"
#include "platform/services/Clock.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Device.h"
#include "platform/services/KeyValueStore.h"
#include "core/CommonDefine.h"
#include "platform/cloud/ServicesFile.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/Reachability.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/Connection.h"
#endif
#include "platform/services/Services.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UISystem.h"
#include "scenes/LevelPreviewScene.h"
#include "scenes/Scenes.h"
#include "screens/BackKey.h"
#include "screens/SceneTransition.h"
#include "screens/StoreLink.h"

namespace pawpath {
namespace {

constexpr std::string_view kTitleScene = "Title";
constexpr std::string_view kBoardScene = "GameOffline";
constexpr std::string_view kBattleScene = "GameScene";

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

bool Registered(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The calling thread's CPU time so far, or -1 where it cannot be read.
double ThreadCpuMilliseconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0) return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
#endif
    return -1;
}

// The main thread's CPU time of one opaque copy of the game's backdrop, held at the screen's size
// as the canvas holds it, onto the frame: the median of 21; -1 where the frame is not in memory.
double ScreenCopyMilliseconds(sdl::Display& display) {
    const sdl::TexturePtr file = display.LoadTexture(sdl::ResourcesFolder() / "Backgrounds" / "BG_02.png", 1);
    const sdl::TexturePtr picture = file ? display.ResizedCopy(*file, nullptr, display.Width(), display.Height()) : nullptr;
    if (!picture || !display.CopyDirect(*picture, nullptr, 0, 0)) return -1;
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        const double start = ThreadCpuMilliseconds();
        display.CopyDirect(*picture, nullptr, 0, 0);
        times.push_back(ThreadCpuMilliseconds() - start);
    }
    std::nth_element(times.begin(), times.begin() + 10, times.end());
    return times[10];
}

}  // namespace

FirstScene ChooseFirstScene(const Options& options, const std::vector<std::string>& registered) {
    if (options.sceneGiven) {
        if (Registered(registered, options.scene)) return {options.scene, ""};
        return {"", "unknown scene '" + options.scene + "' (scenes: " + JoinNames(registered) + ")"};
    }
    // The bot plays the board: it starts there, at the saved level, and skips the title.
    if (options.autoplay && Registered(registered, kBoardScene)) return {std::string(kBoardScene), ""};
    if (Registered(registered, kTitleScene)) return {std::string(kTitleScene), ""};
    return {"", "no " + std::string(kTitleScene) + " scene (scenes: " + JoinNames(registered) + ")"};
}

App::App(Options options) : options_(std::move(options)) {}

App::~App() {
    if (started_) Finish();
}

int App::Start() {
    started_ = true;
    // From a whole second, so the simulated moments add up to the same fractions in every run. A
    // clock already put in place (a test's) is kept.
    if (options_.fixedDt && !pawpath::Clock::IsFake())
        simulatedWall_ = std::make_unique<FakeClock>(std::floor(pawpath::Clock::Now()));
    // The terminal shows errors and what was asked for; the log file keeps every line.
    Log::SetVerbose(options_.verbose);
    if (!options_.frameLog.empty()) frameLog_ = std::make_unique<FrameLog>();
    if (options_.levels && !options_.autoplay) {
        Log::Error("--levels counts the bot's clears: it needs --autoplay");
        return 2;
    }
    if (options_.battles && !options_.autoplay) {
        Log::Error("--battles counts the bot's battles: it needs --autoplay");
        return 2;
    }
    if ((!options_.room.empty() || !options_.relay.empty()) && options_.scene != kBattleScene) {
        Log::Error("--room and --relay choose a friend battle: they need --scene GameScene");
        return 2;
    }
    const DataFolder dataFolder = DataFolder::Resolve(options_.dataDir);
    Services::Start(dataFolder);
    servicesStarted_ = true;
    if (options_.seed) {
        Random::Seed(*options_.seed);
    } else {
        Random::SeedFromEntropy();
    }
    Log::Info("Random seed " + std::to_string(Random::CurrentSeed()));
    // Started straight on the battle scene, the command line says whether it is a friend battle.
    if (options_.sceneGiven && options_.scene == kBattleScene) CommonDefine::SetFriendRoomName(options_.room);
    Device::SetScreenSize(options_.screenWidth, options_.screenHeight);
#if defined(__EMSCRIPTEN__)
    web::FollowConnection(options_.offline);
#else
    Reachability::SetOffline(options_.offline);
#endif

    sdl::DisplayOptions display;
    display.width = options_.screenWidth;
    display.height = options_.screenHeight;
    display.headless = options_.headless;
    display_ = sdl::Display::Open(display);
    if (!display_) return 1;
    sdl::AudioOptions audio;
    audio.headless = options_.headless;
    audio_ = std::make_unique<sdl::AudioDevice>(audio);
    resources_ = std::make_unique<sdl::Resources>(display_.get(), audio_.get());
    // Pictures are made at twice the design size; in memory they need only the screen's size.
    resources_->SetPictureScale(PictureScaleForScreen(display_->Width(), display_->Height()));
    canvas_ = std::make_unique<sdl::Canvas>(*display_);
    // Headless, the frame stays in memory: only what changed is drawn again.
    if (!options_.fullRedraw) canvas_->SetIncremental(true);
    input_ = std::make_unique<sdl::Input>(*display_);
    graphics_ = std::make_unique<ScopedGraphics>(display_.get(), resources_.get(), canvas_.get());
    audioBackend_ = std::make_unique<ScopedAudioBackend>(audio_.get(), resources_.get());
    transitionCanvas_ =
        std::make_unique<SdlTransitionCanvas>(*canvas_, *resources_, display_->Width(), display_->Height());
    SceneTransition::SetCanvas(transitionCanvas_.get());
    NativeShare::SetPresenter([](const std::string& title, const std::string& text) { MessageBox::Show(title, text); });

    engine_ = std::make_unique<Engine>();
    pointer_ = std::make_unique<PointerInput>();
    pointer_->SetScreenSize(display_->Width(), display_->Height());
    ui_ = std::make_unique<UISystem>();
    ui_->SetTextInput(input_.get());
    world_ = std::make_unique<WorldPass>();
    // The input step runs inside the frame, after the Starts and before the Updates.
    engine_->SetBeforeUpdate([this] {
        static const std::vector<sdl::InputEvent> kNone;
        ui_->HandleEvents(frameEvents_ ? *frameEvents_ : kNone, pointer_.get());
    });

    std::string first;
    if (const int code = PrepareScenes(first)) return code;
    if (options_.battles && first != kBattleScene) {
        Log::Error("--battles counts battles: it needs --scene GameScene");
        return 2;
    }
    // The ad mediator exists before the first scene and outlives every scene load.
    if (const int code = StartAds(MakeAdsPlugins(options_, dataFolder))) return code;
    if (options_.autoplay) {
        // The bot touches through SDL's queue, as real input arrives; its lines are reports.
        Autoplay::Inject inject = [input = input_.get()](sdl::InputType type, sdl::PointF at) {
            input->InjectPointer(type, at);
        };
        Autoplay::Report report = [](const std::string& line) { Log::Report(line); };
        if (first == kBattleScene) {
            auto battles = std::make_unique<BattleAutoplay>(std::move(inject), std::move(report),
                                                            Random::CurrentSeed(), options_.battles.value_or(0));
            battles->humanPace = options_.humanPace;
            bot_ = std::move(battles);
        } else {
            bot_ = std::make_unique<Autoplay>(std::move(inject), std::move(report), Random::CurrentSeed(),
                                              options_.levels.value_or(0));
        }
    }
    if (options_.reportState) report_ = std::make_unique<ScreenReport>();
    SceneManager::LoadScene(first);
    lastFrame_ = Clock::now();
    return 0;
}

int App::PrepareScenes(std::string& first) {
    // The board cannot be played without its level table: a faulty one stops the start.
    const auto file = sdl::ResourcesFolder().parent_path() / "levels.json";
    LevelTableLoad levels = LoadLevelTable(file);
    if (!levels.Ok()) {
        Log::Error(levels.error);
        return 2;
    }
    RegisterScenes(levels.table, FriendRelay());
    if (options_.previewLevel) {
        RegisterLevelPreviewScene(std::move(levels.table), LoadSprite, *options_.previewLevel);
        first = std::string(kLevelPreviewScene);
        return 0;
    }
    const FirstScene chosen = ChooseFirstScene(options_, engine_->Scenes().Names());
    if (!chosen.error.empty()) {
        Log::Error(chosen.error);
        return 2;
    }
    first = chosen.name;
    return 0;
}

std::filesystem::path App::ServicesFile() const {
    return options_.servicesFile.empty() ? sdl::AssetsFolder() / "services.json"
                                         : std::filesystem::path(options_.servicesFile);
}

std::string App::FriendRelay() const {
    if (!options_.relay.empty()) return options_.relay;
    const ServicesCheck services = CheckServicesFile(ServicesFile());
#ifdef __EMSCRIPTEN__
    // A page reaches the relay over WebSocket (the page passes ?relay=... as --relay).
    if (services.Available() && !services.config.battleRelayWs.empty()) return services.config.battleRelayWs;
    return "ws://127.0.0.1:7778";
#else
    if (services.Available() && !services.config.battleRelay.empty()) return services.config.battleRelay;
    return "127.0.0.1:7777";
#endif
}

int App::StartAds(AdsPlugins plugins) {
    if (options_.noAds) {
        AdsvertMachine::CreateSelf(std::move(plugins));
        return 0;
    }
    const std::filesystem::path file =
        options_.adsFile.empty() ? sdl::AssetsFolder() / "ads.json" : std::filesystem::path(options_.adsFile);
    AdsConfigLoad config = LoadAdsConfig(file);
    if (!config.Ok()) {
        Log::Error(config.error);
        return 2;
    }
    // The SDKs' latency runs on a worker thread, or after frames where there are no threads.
    // Under --fixed-dt a frame waits for the worker however loaded the machine is, so every
    // answer lands at its simulated moment.
    std::unique_ptr<TaskRunner> runner;
    if (HostHasThreads()) {
        runner = std::make_unique<ThreadTaskRunner>(options_.fixedDt ? ThreadTaskRunner::kPatientWait
                                                                     : ThreadTaskRunner::kFrameWait);
    } else {
        runner = std::make_unique<MainLoopTaskRunner>();
    }
    adRuntime_ = std::make_unique<AdSdkRuntime>(std::move(config.config), Random::CurrentSeed(), std::move(runner));
    const bool headless = options_.headless;
    adRuntime_->SetLinkOpener([headless](const std::string& storeId) {
        return StoreLink::Open(storeId, [headless](const std::string& url) {
            if (!headless) return sdl::OpenLink(url);
            Log::Info("Store link not opened in a headless run: " + url);
            return true;
        });
    });
    networkA_ = std::make_unique<SimulatedNetworkA>(*adRuntime_);
    networkB_ = std::make_unique<SimulatedNetworkB>(*adRuntime_);
    consent_ = std::make_unique<SimulatedConsent>(
        *adRuntime_, options_.consentRegionEea ? ConsentRegion::EEA : ConsentRegion::Other);
    // The consent form links to the privacy policy the services file names (checked there).
    if (const ServicesCheck services = CheckServicesFile(ServicesFile());
        services.Available() && IsPolicyUrl(services.config.privacyPolicyUrl)) {
        consent_->SetPrivacyPolicy([headless, url = services.config.privacyPolicyUrl] {
            if (headless) {
                Log::Info("Privacy policy not opened in a headless run: " + url);
            } else if (!sdl::OpenLink(url)) {
                Log::Error("The privacy policy could not be opened: " + url);
            }
        });
    }
    AdBanner::SetReserved(true);  // the screens keep the banner's strip clear
    // Before the mediator, so the SDKs' answers of a frame reach the adapters before they act.
    AdSdkPump::Create(*adRuntime_);
    AddAdNetworks(plugins, {networkA_.get(), networkB_.get(), consent_.get()});
    AdsvertMachine::CreateSelf(std::move(plugins));
    return 0;
}

void App::StopAds() {
    // The worker first: nothing may answer into objects that are going.
    if (adRuntime_) adRuntime_->Stop();
    AdBanner::SetReserved(false);
}

void App::HandleSystemEvents(const std::vector<sdl::InputEvent>& events) {
    for (const sdl::InputEvent& e : events) {
        switch (e.type) {
            case sdl::InputType::Quit: quit_ = true; break;
            case sdl::InputType::Back:
                if (PressBack() == BackOutcome::Quit) quit_ = true;
                break;
            case sdl::InputType::FocusLost: engine_->SetApplicationFocus(false); break;
            case sdl::InputType::FocusGained: engine_->SetApplicationFocus(true); break;
            case sdl::InputType::Minimised:
                engine_->SetApplicationPaused(true);
                // What the player did so far must survive the game being closed in the background.
                KeyValueStore::Shared().Flush();
                break;
            case sdl::InputType::Restored: engine_->SetApplicationPaused(false); break;
            default: break;
        }
    }
}

float App::NextFrameTime() {
    const Clock::time_point now = Clock::now();
    const float wall = std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
    if (options_.fixedDt) return *options_.fixedDt;
    return std::clamp(wall, 0.0f, kMaxFrameSeconds);
}

void App::Update() {
    const std::vector<sdl::InputEvent>& events = input_->Poll();
    HandleSystemEvents(events);
    frameEvents_ = &events;
    const float dt = NextFrameTime();
    if (simulatedWall_) simulatedWall_->Advance(dt);
    engine_->Step(dt);
    frameEvents_ = nullptr;
    CustomVibration::Update();  // a waveform moves on to its next segment
}

void App::Draw() {
    const std::uint64_t builds = engine_->Scenes().Builds();
    canvas_->SetScreenStarts(builds != scenesDrawn_);
    scenesDrawn_ = builds;
    world_->Draw(*canvas_, display_->Width(), display_->Height());
    ui_->Draw(*canvas_, resources_.get(), display_.get());
    engine_->CallOnGUI();
    canvas_->EndFrame();
}

void App::WaitForFrameRate(Clock::time_point frameStart) const {
    const int rate = engine_->Timing().targetFrameRate;
    if (options_.headless || rate <= 0 || FrameLoopPacedByHost()) return;
    std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / rate));
}

bool App::Frame() {
    // The bot's look at the screen is a player's, not the game's: outside the frame's figures.
    if (bot_) bot_->Tick();
    const long long heapBefore = heapCounter_ ? heapCounter_().allocations : 0;
    const double cpuStart = ThreadCpuMilliseconds();
    const Clock::time_point start = Clock::now();
    Update();
    const Clock::time_point updated = Clock::now();
    const double cpuUpdated = ThreadCpuMilliseconds();
    Draw();
    const Clock::time_point drawn = Clock::now();
    const double cpuDrawn = ThreadCpuMilliseconds();
    ++frames_;
    AfterEachFrame::RunAll();  // services without threads of their own
    if (report_) {
        if (const std::string line = report_->Next(); !line.empty()) Log::Report(line);
    }
    // A headless preview without --frames is a still picture: one frame, then the screenshot.
    const bool stillPreview = options_.headless && options_.previewLevel && !options_.frames;
    // The page has nothing to quit to: after the bot's battles it stays, and a test (or the
    // player) carries on from the screen the bot left.
#if defined(__EMSCRIPTEN__)
    const bool botDone = false;
#else
    const bool botDone = bot_ && bot_->Done();
#endif
    const bool last = quit_ || (options_.frames && frames_ >= *options_.frames) || botDone || stillPreview;
    // A window's picture must be captured before it is presented.
    if (!(last && !options_.screenshot.empty())) display_->Present();
    const long long allocations = heapCounter_ ? heapCounter_().allocations - heapBefore : -1;
    stats_.Record(Milliseconds(updated - start), Milliseconds(drawn - updated), allocations);
    if (cpuStart >= 0) stats_.RecordCpu(cpuUpdated - cpuStart, cpuDrawn - cpuUpdated);
    if (frameLog_) frameLog_->Note(FrameLog::Describe());  // outside the frame's figures
    if (!last) WaitForFrameRate(start);
    // The friend lives in real time: a friend battle's frames keep to the wall clock even when
    // each frame advances the game by a fixed step.
    if (!last && !options_.room.empty() && options_.fixedDt)
        std::this_thread::sleep_until(start + std::chrono::duration<double>(*options_.fixedDt));
    return !last;
}

int App::Finish() {
    if (!started_) return 0;
    started_ = false;
    int code = 0;
    if (display_ && engine_ && !options_.screenshot.empty()) {
        if (frames_ == 0) Draw();
        if (display_->SaveCapture(options_.screenshot)) {
            Log::Report("Screenshot written to " + options_.screenshot);  // asked for: told
        } else {
            code = 1;
        }
    }
    if (options_.stats) Log::Report(stats_.Line());
    if (frameLog_ && display_) frameLog_->SetScreenCopyMs(ScreenCopyMilliseconds(*display_));
    if (frameLog_ && !frameLog_->Write(options_.frameLog, stats_)) {
        Log::Error("could not write the frame log " + options_.frameLog);
        code = 1;
    }
    bot_.reset();
    StopAds();
    report_.reset();
    world_.reset();
    ui_.reset();
    pointer_.reset();
    engine_.reset();
    consent_.reset();
    networkB_.reset();
    networkA_.reset();
    adRuntime_.reset();
    NativeShare::SetPresenter(nullptr);
    SceneTransition::SetCanvas(nullptr);
    transitionCanvas_.reset();
    audioBackend_.reset();
    graphics_.reset();
    input_.reset();
    canvas_.reset();
    resources_.reset();
    audio_.reset();
    display_.reset();
    if (servicesStarted_) Services::Stop();
    servicesStarted_ = false;
    simulatedWall_.reset();
    return code;
}

int App::Run() {
    if (const int code = Start()) {
        Finish();
        return code;
    }
    while (Frame()) {
    }
    return Finish();
}

int App::RunUntilDone(std::unique_ptr<App> app) {
    App& running = *app;
    if (const int code = running.Start()) return code;  // the app's destructor finishes it
    // The app goes with the loop's done(): in the browser the loop outlives this call.
    auto owned = std::make_shared<std::unique_ptr<App>>(std::move(app));
    auto code = std::make_shared<int>(0);
    RunFrameLoop([&running] { return running.Frame(); },
                 [owned, code] {
                     *code = (*owned)->Finish();
                     owned->reset();
                 });
    return *code;
}

}  // namespace pawpath
