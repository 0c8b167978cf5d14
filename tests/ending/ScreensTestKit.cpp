/*
 * Steps the engine frame by frame for screen tests and wires the ad mediator to fake networks and
 * recorded analytics. Test actions wait in a queue on an object that outlives scene loads and run
 * in the next frame's update. Scene loads are written to a list as they are built, so tests can
 * check where a screen led.
 */
#include "ScreensTestKit.h"

#include "core/SoundManager.h"
#include "platform/engine/SceneManager.h"
#include "screens/SceneName.h"

namespace pawpath::test {

// The queue is emptied before the actions run, so one that queues another does not disturb this
// loop; the new one waits for the next frame.
void FrameActions::Update() {
    auto now = std::move(pending);
    pending.clear();
    for (auto& action : now) action();
}

ScreensTest::ScreensTest() {
    Log::SetEchoToStderr(false);
    ads = &AdsvertMachine::CreateSelf();  // no consent step: the networks are put in by hand
    ads->InstallNetworks(&admob, &kestrel);
    ads->SetAnalytics(&analytics);
    ads->isFirebaseInitialized = true;
    SoundManager::Instance();  // its pool of sources is made on its first frame
    GameObject& driver = GameObject::Create("FrameActions");
    // Without this the load in Play would destroy the driver and leave `actions` dangling.
    GameObject::DontDestroyOnLoad(driver);
    actions = &driver.AddComponent<FrameActions>();
    closeCounter_.count = &closeInterAds;
    AdsvertMachine::CloseInterAds.Add(&closeCounter_, &CloseCounter::OnClose);
    for (std::string_view name : {SceneName::GAMESCENE_OFFLINE, SceneName::TITLE})
        SceneManager::Register(std::string(name), [this, name] { loads.emplace_back(name); });
}

// These events are static and outlive the fixture; clearing them drops the handler bound to
// closeCounter_ before that member goes.
ScreensTest::~ScreensTest() {
    AdsvertMachine::CloseInterAds.Clear();
    AdsvertMachine::OnRewardvideoCallback.Clear();
    Log::SetEchoToStderr(true);
}

void ScreensTest::Play(std::function<void()> builder) {
    SceneManager::Register("Stage", [this, builder = std::move(builder)] {
        loads.emplace_back("Stage");
        builder();
    });
    SceneManager::LoadScene("Stage");
    Frames(1);
}

void ScreensTest::Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Step(kFrame);
}

void ScreensTest::InFrame(std::function<void()> action) {
    actions->pending.push_back(std::move(action));
    Frames(1);
}

// The asserts return from Click alone, not from the calling test. The button is held by Ref
// because an action queued earlier may destroy it first.
void ScreensTest::Click(GameObject& root, std::string_view path) {
    GameObject* object = FindPath(root, path);
    ASSERT_NE(object, nullptr) << path;
    auto* button = object->GetComponent<Button>();
    ASSERT_NE(button, nullptr) << path;
    InFrame([ref = Ref<Button>(button)] {
        if (ref) ref->Click();
    });
}

std::vector<std::string> RecordedAnalytics::GameEvents() const {
    std::vector<std::string> own;
    for (const std::string& e : events)
        if (e.rfind("Ads_", 0) != 0) own.push_back(e);
    return own;
}

std::vector<std::string> RecordedAnalytics::AdRequests() const {
    std::vector<std::string> requests;
    for (const std::string& e : events)
        if (e.find("|Call_Show_") != std::string::npos) requests.push_back(e.substr(0, e.find('|')));
    return requests;
}

std::vector<std::string> ScreensTest::ScreenEvents() const { return analytics.GameEvents(); }

std::vector<std::string> ScreensTest::AdRequests() const { return analytics.AdRequests(); }

int ScreensTest::EffectsPlaying() const {
    int n = 0;
    for (const auto& source : SoundManager::Instance()->Pool()) n += source && source->IsPlaying() ? 1 : 0;
    return n;
}

// Takes one name per turn: "Panel/Rate" looks up "Panel", then "Rate" below it. A missing child
// ends the walk with null, and an empty path gives root itself.
GameObject* FindPath(GameObject& root, std::string_view path) {
    GameObject* at = &root;
    while (at && !path.empty()) {
        const auto slash = path.find('/');
        at = at->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

}  // namespace pawpath::test
