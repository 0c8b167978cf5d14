/*
 * Drives the whole game from a test: it starts the app on a scratch folder, swaps in fake ad
 * networks and recording sinks, then moves time on only by running fixed-length frames. StartGame
 * must come first, since the other steps use the app and the ads it sets up. Taps go into the
 * input queue and take effect in the frame run after them. Every frame also hands the current
 * board the recording effects, so boards from later scene loads are recorded too.
 */
#include "FlowFixture.h"

#include <algorithm>

#include "board/rules/BoardText.h"
#include "core/CommonDefine.h"
#include "core/NativeShare.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Input.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UIRoot.h"
#include "screens/SceneName.h"

namespace pawpath::test {

void RecordingEffects::PlaySound(std::string_view clip) {
    sounds.emplace_back(clip);
    BoardEffects::PlaySound(clip);
}

// Only sounds are kept; vibrations and events pass straight through.
void RecordingEffects::Vibrate(EVibrationType type) { BoardEffects::Vibrate(type); }

void RecordingEffects::LogEvent(std::string_view eventName) { BoardEffects::LogEvent(eventName); }

int RecordingEffects::Sounds(std::string_view clip) const {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), clip));
}

FlowTest::FlowTest() { Log::SetEchoToStderr(false); }

FlowTest::~FlowTest() {
    // Finish runs while the fake networks and the analytics sink still exist, as members are
    // destroyed after this body. The app is null when a test has already finished and reset it.
    if (app) app->Finish();
    // These callbacks are static and outlive the fixture, so a listener left behind would reach
    // into the next test.
    AdsvertMachine::CloseInterAds.Clear();
    AdsvertMachine::OnRewardvideoCallback.Clear();
    Log::SetEchoToStderr(true);
}

void FlowTest::StartGame(int level, int score, int hints, bool tapOverlay) {
    Options o;
    o.headless = true;
    o.fixedDt = kFrame;
    o.seed = 1;
    o.scene = scene;
    o.sceneGiven = true;
    o.dataDir = (dir.Path() / "data").string();
    // The test's own networks and analytics stand in for the services: the game's stay off.
    o.servicesFile = (dir.Path() / "no-services.json").string();
    o.screenWidth = screenWidth;
    o.screenHeight = screenHeight;
    o.noAds = true;  // the test's own networks stand in for the ad SDKs
    app = std::make_unique<App>(o);
    ASSERT_EQ(app->Start(), 0);
    // The scene is built; its board starts in the first frame and reads the progress then.
    CommonDefine::CurrentLevel(level);
    CommonDefine::CurrentScore(score);
    CommonDefine::SetTotalHints(hints);
    ads = AdsvertMachine::Instance();
    // Installed before the first frame, so whatever the board asks for at its start already
    // reaches the fakes.
    ads->InstallNetworks(&admob, &kestrel);
    ads->SetAnalytics(&analytics);
    ads->isFirebaseInitialized = true;
    NativeShare::SetPresenter([this](const std::string& title, const std::string& text) {
        messageBoxes.emplace_back(title, text);
        MessageBox::Show(title, text);
    });
    BeforeFirstFrame();
    Frames(1);
    if (tapOverlay && Shown(Board()._tapToStart().Get())) TapButton(Board()._tapToStart().Get());
}

// The app and the mediator live on, so counts kept per run, such as the board starts behind the
// overlay, continue.
void FlowTest::Reload(bool tapOverlay) {
    SceneManager::LoadScene(scene);
    BeforeFirstFrame();
    Frames(1);
    if (tapOverlay && Shown(Board()._tapToStart().Get())) TapButton(Board()._tapToStart().Get());
}

void FlowTest::AttachEffects() {
    // A scene load brings a new board with its own effects, hence the check around every frame; a
    // scene without a board is left alone.
    if (auto* board = FindObjectOfType<GameManagerOffline>(); board && board->effects != effects) board->effects = effects;
}

void FlowTest::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        AttachEffects();
        app->Frame();
    }
    AttachEffects();
}

// Rounds to the nearest frame: 2.6 s is 156 frames, and the added half keeps a float quotient just
// below 156 from being cut to 155.
void FlowTest::Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

void FlowTest::Tap(sdl::PointF screen) {
    WaitOutTapGuard();
    app->Input().InjectPointer(sdl::InputType::PointerDown, screen);
    app->Input().InjectPointer(sdl::InputType::PointerUp, screen);
    // This frame is game time as well: a tap followed by Seconds(1) spans 61 frames.
    Frames(1);
}

void FlowTest::WaitOutTapGuard() {
    // A player's tap on something that just came up comes a moment later.
    for (int i = 0; i < 120 && UISystem::Current() && UISystem::Current()->HoldingPresses(); ++i) Frames(1);
}

void FlowTest::TapTile(int row, int col) {
    AnimalTileOffline* tile = Board().TileAt({row, col});
    ASSERT_NE(tile, nullptr) << row << "," << col;
    const Vec2 at = Camera::Main()->WorldToScreenPoint(tile->GetTransform().Position(), screenWidth, screenHeight);
    Tap({at.x, at.y});
}

// An empty path means `root` itself. A failed ASSERT leaves only this method, and the calling test
// goes on without the tap.
void FlowTest::TapButton(GameObject* root, std::string_view path) {
    ASSERT_NE(root, nullptr) << path;
    GameObject* object = path.empty() ? root : FindPath(*root, path);
    ASSERT_NE(object, nullptr) << path;
    ASSERT_TRUE(object->ActiveInHierarchy()) << object->Name() << " is not on screen";
    auto* button = object->GetComponent<Button>();
    ASSERT_NE(button, nullptr) << object->Name();
    Tap(UICanvas::Current().ToScreen(button->CanvasBounds().Center()));
}

GameManagerOffline& FlowTest::Board() {
    auto* board = FindObjectOfType<GameManagerOffline>();
    EXPECT_NE(board, nullptr);
    return *board;
}

void FlowTest::SetContent(const std::vector<std::string_view>& rows) {
    GameManagerOffline& board = Board();
    // Qualified because plain Board names the fixture's method here. All rows are parsed into this
    // copy first, so a bad row leaves the real board unchanged.
    pawpath::Board content(board._mapRow, board._mapCol);
    ASSERT_EQ(static_cast<int>(rows.size()), board._mapRow);
    for (std::size_t r = 0; r < rows.size(); ++r) ASSERT_EQ(ParseBoardRow(rows[r], static_cast<int>(r), content), "");
    ASSERT_TRUE(board.SetBoardContent(content));
}

std::string FlowTest::Content() { return FormatBoard(Board().BoardModel()); }

std::vector<std::string> FlowTest::GameEvents() const { return analytics.GameEvents(); }

std::unique_ptr<sdl::test::Picture> FlowTest::CaptureFrame(const std::filesystem::path& folder, const std::string& name) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / (name + ".png");
    app->Draw();
    EXPECT_TRUE(app->Display().SaveCapture(file.string())) << file;
    return std::make_unique<sdl::test::Picture>(file);
}

double FlowTest::Brightness(const sdl::test::Picture& p, int x0, int y0, int size) {
    double sum = 0;
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x) {
            const sdl::Rgba c = p.At(x, y);
            // Plain mean of the three channels, alpha ignored: pure red (255, 0, 0) counts as 85.
            sum += (c.r + c.g + c.b) / 3.0;
        }
    return sum / (size * size);
}

std::vector<std::string> FlowTest::AdRequests() const { return analytics.AdRequests(); }

}  // namespace pawpath::test
