// Ads in the running game, headless, on the three phone shapes we test: the banner along the
// bottom over the board and the title with nothing the player must touch beneath it, an
// interstitial and a rewarded video over everything (the board beneath takes no touch), and the
// consent form for a user in the EEA. The frames land in ads-look/ of the build folder for a
// person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <filesystem>
#include <vector>

#include "AdsGame.h"
#include "InkBoxes.h"
#include "TestSupport.h"
#include "ads/AdmobManager.h"
#include "ads/AdsvertMachine.h"
#include "app/App.h"
#include "board/GameManagerOffline.h"
#include "board/rules/Board.h"
#include "board/rules/LevelTable.h"
#include "core/CommonDefine.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/adsdk/ConsentForm.h"
#include "platform/adsdk/SimulatedConsent.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/ResourcePath.h"
#include "platform/services/Device.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/CenterOnChild.h"
#include "screens/CrossPromotionButton.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UIRoot.h"

namespace pawpath::test {
namespace {

struct Shape {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

class AdsLook : public ::testing::TestWithParam<Shape> {
protected:
    AdsLook() { Log::SetEchoToStderr(false); }
    ~AdsLook() override {
        EndAdsGame(app);
    }
    void StartGame(const std::string& scene, bool eea, const std::string& data) {
        Options o = AdsGameOptions(scene, (dir.Path() / data).string(), 3, eea);
        o.screenWidth = GetParam().width;
        o.screenHeight = GetParam().height;
        app = std::make_unique<App>(o);
        ASSERT_EQ(app->Start(), 0);
    }
    void Seconds(float s) { RunSeconds(*app, s); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
    template <class Ready>
    bool Within(float s, Ready ready) {
        return RunWithin(*app, s, ready);
    }
    void Capture(const std::string& name) {
        const std::filesystem::path folder(PAWPATH_ADS_LOOK_DIR);
        std::filesystem::create_directories(folder);
        const auto file = folder / (name + "-" + GetParam().Name() + ".png");
        app->Draw();
        EXPECT_TRUE(app->Display().SaveCapture(file.string())) << file;
    }
    void Tap(sdl::PointF at) {
        WaitOutTapGuard(*app);
        TapNow(at);
    }
    // A tap in this very frame, as a hurried player's finger comes.
    void TapNow(sdl::PointF at) {
        app->Input().InjectPointer(sdl::InputType::PointerDown, at);
        app->Input().InjectPointer(sdl::InputType::PointerUp, at);
        app->Frame();
    }
    sdl::PointF CentreOf(const Widget& widget) { return UICanvas::Current().ToScreen(widget.CanvasBounds().Center()); }
    // The banner strip's top edge and the lowest edge of every button of the scene, in screen pixels.
    void ExpectButtonsClearOfTheBanner() {
        const AdBanner* banner = FindObjectOfType<AdBanner>();
        ASSERT_TRUE(banner) << "the banner is on screen";
        const UICanvas canvas = UICanvas::Current();
        const Widget* strip = banner->GetGameObject().GetComponent<Widget>();
        const float bannerTop = canvas.ToScreen({0, strip->CanvasBounds().yMax}).y;
        EXPECT_NEAR(canvas.ToScreen({0, strip->CanvasBounds().yMin}).y, GetParam().height, 1.0f);
        EXPECT_NEAR(GetParam().height - bannerTop, AdBanner::SmartBannerHeight(GetParam().width, GetParam().height), 1.5f);
        int checked = 0;
        for (Button* button : FindObjectsOfType<Button>()) {
            if (button->GetGameObject().IsDescendantOf(banner->GetGameObject())) continue;
            const float bottom = canvas.ToScreen({0, button->CanvasBounds().yMin}).y;
            EXPECT_LT(bottom, bannerTop) << button->GetGameObject().Name() << " lies under the banner";
            ++checked;
        }
        EXPECT_GT(checked, 2);
    }
    // Puts an interstitial (or a rewarded video) up through the mediator, as a screen would, once
    // network A has one ready.
    bool ShowAd(bool rewarded) {
        AdsvertMachine* ads = AdsvertMachine::Instance();
        auto ready = [&] {
            auto* admob = dynamic_cast<AdmobManager*>(ads->AdmobManager());
            if (!admob) return false;
            return rewarded ? admob->IsRewardVideoAvaiable() : admob->interstitialAd && admob->interstitialAd->CanShowAd();
        };
        return Within(30, [&] {
            if (AdOverlay::AnyOnScreen()) return true;
            ads->TimeCallAdsEnding = 0;  // again each time: the remote settings' arrival resets it
            if (ready() && (rewarded ? ads->ShowRewardVideoAds() : ads->ShowEndingAds())) app->Frame();
            return AdOverlay::AnyOnScreen();
        });
    }
    void CloseAd() {
        AdOverlay* ad = AdOverlay::Top();
        ASSERT_TRUE(ad);
        ASSERT_TRUE(Within(15, [&] { return ad->CloseControl() && (!ad->Skippable() || ad->VideoEnded()); }));
        Tap(UICanvas::Current().ToScreen(ad->CloseControl()->CanvasBounds().Center()));
        Seconds(0.2f);
        EXPECT_FALSE(AdOverlay::AnyOnScreen());
    }

    sdl::test::TempDir dir;
    std::unique_ptr<App> app;
};

TEST_P(AdsLook, TheBoardWithTheBannerAndEachFullScreenAdOverIt) {
    StartGame("GameOffline", false, "board");
    ASSERT_TRUE(Within(8, [] { return FindObjectOfType<AdBanner>() != nullptr; }));
    auto* board = FindObjectOfType<GameManagerOffline>();
    ASSERT_TRUE(board);
    if (board->_tapToStart() && board->_tapToStart()->ActiveInHierarchy()) {
        Tap(UICanvas::Current().ToScreen(board->_tapToStart()->GetComponent<Widget>()->CanvasBounds().Center()));
        Seconds(0.5f);
    }
    Capture("board-banner");
    ExpectButtonsClearOfTheBanner();

    ASSERT_TRUE(ShowAd(false));
    Seconds(3.2f);
    Capture("board-interstitial");
    // The board beneath takes no touch while the ad is up.
    AnimalTileOffline* tile = board->RemainingTiles().front();
    const Vec2 at = Camera::Main()->WorldToScreenPoint(tile->GetTransform().Position(), GetParam().width, GetParam().height);
    Tap({at.x, at.y});
    EXPECT_FALSE(board->_lastTileSelected) << "a touch went through the ad";
    CloseAd();

    ASSERT_TRUE(ShowAd(true));
    Seconds(1.5f);
    Capture("board-rewarded");
    CloseAd();
    Tap({at.x, at.y});
    EXPECT_TRUE(board->_lastTileSelected) << "with the ad gone the board answers again";

    // The board's popups over the banner: nothing the player must touch lies under its strip.
    board->PauseTouched();
    Frames(2);
    Capture("board-banner-pause");
    ExpectButtonsClearOfTheBanner();
    Tap(CentreOf(*GameObject::Find("PausePopup")->FindChild("Panel")->FindChild("Resume")->GetComponent<Widget>()));
    board->SetTimeLeft(0);
    Frames(2);
    ASSERT_TRUE(board->_continuePopup()->ActiveInHierarchy());
    Seconds(2.5f);
    Capture("board-banner-times-up");
    const Label* countdown = board->_continuePopup()->FindChild("Panel")->FindChild("Countdown")->GetComponent<Label>();
    EXPECT_EQ(countdown->Text(), "Ends in 4 s") << "the offer shows what is left of its 6 s";
    ExpectButtonsClearOfTheBanner();
    Seconds(4);
    Capture("board-banner-game-over");
    ExpectButtonsClearOfTheBanner();
}

// A player taps the ad's close control twice, then once more where the board's restart is: the ad
// closes and the level goes on, the same board, with no second ad. Once the moment has passed the
// restart answers again.
TEST_P(AdsLook, TapsThroughAClosingAdReachNothingBeneath) {
    StartGame("GameOffline", false, "taps");
    auto* board = FindObjectOfType<GameManagerOffline>();
    ASSERT_TRUE(board);
    ASSERT_TRUE(Within(3, [&] { return board->_tapToStart() && board->_tapToStart()->ActiveInHierarchy(); }));
    Tap(CentreOf(*board->_tapToStart()->GetComponent<Widget>()));
    Seconds(0.5f);
    const Button* restart = GameObject::Find("UI Root")->FindChild("TopRow")->FindChild("BtnRestart")->GetComponent<Button>();
    ASSERT_TRUE(restart);
    ASSERT_TRUE(ShowAd(false));
    AdOverlay* ad = AdOverlay::Top();
    ASSERT_TRUE(Within(15, [&] { return ad->CloseControl() != nullptr; }));
    Capture("board-interstitial-close");
    const UIRect close = ad->CloseControl()->CanvasBounds();
    for (Button* button : FindObjectsOfType<Button>()) {
        if (button->GetGameObject().IsDescendantOf(ad->GetGameObject())) continue;
        const UIRect r = button->CanvasBounds();
        const bool overlaps = r.xMin < close.xMax && close.xMin < r.xMax && r.yMin < close.yMax && close.yMin < r.yMax;
        EXPECT_FALSE(overlaps) << button->GetGameObject().Name() << " lies under the ad's close control";
    }
    const sdl::PointF at = UICanvas::Current().ToScreen(close.Center());
    const Ref<GameManagerOffline> level = board;  // false once the board scene is loaded again
    TapNow(at);
    EXPECT_FALSE(AdOverlay::AnyOnScreen());
    TapNow(at);
    TapNow(CentreOf(*restart));
    Seconds(0.1f);
    TapNow(CentreOf(*restart));
    Seconds(1);
    EXPECT_TRUE(level) << "the level was restarted";
    EXPECT_FALSE(AdOverlay::AnyOnScreen()) << "another ad came";

    // A tap a moment later is the player's: the restart asks for its ad.
    AdsvertMachine::Instance()->TimeCallAdsEnding = 0;
    TapNow(CentreOf(*restart));
    Seconds(0.2f);
    EXPECT_TRUE(AdOverlay::AnyOnScreen() || !level) << "the restart answers";
}

TEST_P(AdsLook, TheTitleWithTheBannerAnInterstitialAndARewardedVideo) {
    StartGame("Title", false, "title");
    // The strip is built hidden once the network starts, and it is the one that shows its ad's
    // creative.
    ASSERT_TRUE(Within(8, [] { return !FindObjectsOfType<AdBanner>(true).empty(); }));
    const std::vector<AdBanner*> built = FindObjectsOfType<AdBanner>(true);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_FALSE(FindObjectOfType<AdBanner>()) << "hidden until its ad has loaded";
    ASSERT_TRUE(Within(8, [] { return FindObjectOfType<AdBanner>() != nullptr; }));
    const AdBanner* banner = FindObjectOfType<AdBanner>();
    EXPECT_EQ(banner, built.front());
    const AdsConfigLoad shipped = LoadAdsConfig(sdl::AssetsFolder() / "ads.json");
    ASSERT_TRUE(shipped.Ok()) << shipped.error;
    ASSERT_TRUE(banner->titleLabel && banner->iconSprite);
    EXPECT_TRUE(std::any_of(shipped.config.creatives.begin(), shipped.config.creatives.end(), [&](const AdCreative& c) {
        return c.title == banner->titleLabel->Text() && c.icon.ends_with(banner->iconSprite->SpriteName());
    })) << banner->titleLabel->Text() << " with " << banner->iconSprite->SpriteName();
    Seconds(0.5f);
    Capture("title-banner");
    ExpectButtonsClearOfTheBanner();
    std::vector<GameObject*> parts = TitleParts();
    parts.push_back(&FindObjectOfType<AdBanner>()->GetGameObject());
    // Apart by more than a hair: half a percent of the screen's height.
    ExpectNoOverlaps(FindInkBoxes(*app, dir.Path() / "ink", parts), GetParam().height / 200);
    // Typing, the field shows its count under its end: that too keeps clear (the field last, as
    // hiding it ends the typing).
    GameObject* field = GameObject::Find("InputName");
    ASSERT_TRUE(field);
    field->GetComponent<InputField>()->Focus();
    Capture("title-banner-typing");
    ExpectNoOverlaps(FindInkBoxes(*app, dir.Path() / "ink",
                                  {GameObject::Find("MoreGames"), GameObject::Find("CrossPromotion"),
                                   GameObject::Find("BtnNameOK"), &FindObjectOfType<AdBanner>()->GetGameObject(), field}),
                     GetParam().height / 200);
    field->GetComponent<InputField>()->Blur();
    // The strip pages on among the other games, never to the one the banner shows.
    const CenterOnChild* strip = GameObject::Find("CrossPromotion")->GetComponent<CenterOnChild>();
    ASSERT_FALSE(banner->StoreId().empty());
    std::set<std::string> centred;
    for (int frame = 0; frame < 16 * 60; ++frame) {
        const GameObject* page = strip->Centered();
        ASSERT_TRUE(page);
        const std::string game = page->GetComponent<CrossPromotionButton>()->_linkStoreAndroid;
        EXPECT_NE(game, banner->StoreId()) << "at frame " << frame;
        if (game == banner->StoreId()) break;
        centred.insert(game);
        app->Frame();
    }
    EXPECT_EQ(centred.size(), 2u) << "the two other games take turns";

    ASSERT_TRUE(ShowAd(false));
    Seconds(1.0f);
    Capture("title-interstitial");
    CloseAd();

    // A rewarded video of network B over the title, with its skip control up.
    AdsvertMachine* ads = AdsvertMachine::Instance();
    ASSERT_TRUE(Within(30, [&] { return ads->KestrelManager() && ads->KestrelManager()->IsRewardVideoAvaiable(); }));
    ads->RewardAdsType = AdsType::KestrelAds;
    ASSERT_TRUE(ads->ShowRewardVideoAds());
    ASSERT_TRUE(Within(1, [] { return AdOverlay::AnyOnScreen(); }));
    EXPECT_EQ(AdOverlay::Top()->NetworkName(), "Network B");
    EXPECT_TRUE(AdOverlay::Top()->Skippable());
    ASSERT_TRUE(Within(10, [] { return AdOverlay::Top()->CloseControl() != nullptr; }));
    Capture("title-rewarded");
    CloseAd();
}

TEST_P(AdsLook, TheConsentFormAsksAUserInTheEeaOnce) {
    StartGame("Title", true, "eea");
    ASSERT_TRUE(Within(3, [] { return ConsentForm::Open() != nullptr; }));
    Seconds(0.3f);
    Capture("consent-form");
    EXPECT_FALSE(AdsvertMachine::Instance()->AdmobManager()) << "no network starts before the answer";
    ConsentForm* form = ConsentForm::Open();
    Tap(UICanvas::Current().ToScreen(form->agreeButton->CanvasBounds().Center()));
    ASSERT_TRUE(Within(3, [] { return AdsvertMachine::Instance()->AdmobManager() != nullptr; }));
    EXPECT_EQ(KeyValueStore::Shared().ReadInt(SimulatedConsent::kAnswerKey, -1), 1);
    app->Finish();
    app.reset();

    StartGame("Title", true, "eea");  // the same data folder: the answer is kept
    ASSERT_TRUE(Within(3, [] { return AdsvertMachine::Instance()->AdmobManager() != nullptr; }));
    EXPECT_FALSE(ConsentForm::Open());

    // The title's privacy entry opens the form again with the answer given, and its link to the
    // privacy policy; a new answer is kept.
    Seconds(0.5f);
    Tap(CentreOf(*GameObject::Find("BtnPrivacy")->GetComponent<Widget>()));
    form = ConsentForm::Open();
    ASSERT_TRUE(form) << "the privacy entry opens the form";
    Capture("consent-form-again");
    const Label* answer = form->GetGameObject().FindChild("Panel")->FindChild("Answer")->GetComponent<Label>();
    EXPECT_EQ(answer->Text(), "Your answer now: agreed");
    ASSERT_TRUE(form->policyButton);
    {
        Log::Capture log;
        Tap(CentreOf(*form->policyButton));
        EXPECT_TRUE(log.Contains("Privacy policy not opened in a headless run: https://pawpath.example/privacy"));
    }
    Tap(CentreOf(*form->declineButton));
    EXPECT_FALSE(ConsentForm::Open());
    EXPECT_EQ(KeyValueStore::Shared().ReadInt(SimulatedConsent::kAnswerKey, -1), 0);
}

// On the board, the pause popup's privacy entry opens the same form, over the popup.
TEST_P(AdsLook, ThePausePopupOpensTheConsentFormAgain) {
    StartGame("GameOffline", false, "pause");
    Seconds(1);
    auto* board = FindObjectOfType<GameManagerOffline>();
    ASSERT_TRUE(board);
    board->PauseTouched();
    Frames(1);
    GameObject* privacy = GameObject::Find("PausePopup")->FindChild("Panel")->FindChild("Privacy");
    ASSERT_TRUE(privacy && privacy->ActiveInHierarchy());
    Capture("pause-privacy");
    Tap(CentreOf(*privacy->GetComponent<Widget>()));
    ConsentForm* form = ConsentForm::Open();
    ASSERT_TRUE(form);
    // Outside the area nobody was asked: the run goes on as if agreed.
    EXPECT_EQ(form->GetGameObject().FindChild("Panel")->FindChild("Answer")->GetComponent<Label>()->Text(),
              "Your answer now: agreed");
    Seconds(0.3f);
    Capture("pause-consent-form");
    Tap(CentreOf(*form->agreeButton));
    EXPECT_FALSE(ConsentForm::Open());
    EXPECT_EQ(KeyValueStore::Shared().ReadInt(SimulatedConsent::kAnswerKey, -1), 1);
    EXPECT_TRUE(GameObject::Find("PausePopup")) << "the pause popup is still there beneath";
}

// The name field over the banner: its hint while no name was saved, and the "Saved" that follows
// OK, each clear of the strip and of the parts around it.
TEST_P(AdsLook, TheNameFieldsHintAndSavedOverTheBanner) {
    StartGame("Title", false, "name");
    ASSERT_TRUE(Within(8, [] { return FindObjectOfType<AdBanner>() != nullptr; }));
    Seconds(0.5f);
    auto* field = GameObject::Find("InputName")->GetComponent<InputField>();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->Text(), "") << "the hint shows, not a name";
    Capture("title-banner-name-hint");
    const auto titleWithBanner = [] {
        std::vector<GameObject*> parts = TitleParts();
        parts.push_back(&FindObjectOfType<AdBanner>()->GetGameObject());
        return parts;
    };
    ExpectNoOverlaps(FindInkBoxes(*app, dir.Path() / "ink", titleWithBanner()), GetParam().height / 200);

    Tap(CentreOf(*field));
    field->OnTextEvent({.type = sdl::InputType::Text, .text = "Mika"});
    Tap(CentreOf(*GameObject::Find("BtnNameOK")->GetComponent<Widget>()));
    GameObject* saved = GameObject::Find("UI Root")->FindChild("NameSaved");
    ASSERT_TRUE(saved && saved->ActiveInHierarchy()) << "a sign that the name was kept";
    Capture("title-banner-name-saved");
    ExpectNoOverlaps(FindInkBoxes(*app, dir.Path() / "ink", titleWithBanner()), GetParam().height / 200);
}

// The match moment and a shuffle on a board with the banner: a side-by-side pair on the bottom
// row, the nearest the strip, shows its path, its rising points and its pop above the strip, and
// a shuffle's flights stay above it too.
TEST_P(AdsLook, TheMatchMomentAndAShuffleOverTheBanner) {
    StartGame("GameOffline", false, "match");
    ASSERT_TRUE(Within(8, [] { return FindObjectOfType<AdBanner>() != nullptr; }));
    auto* board = FindObjectOfType<GameManagerOffline>();
    ASSERT_TRUE(board);
    // The tallest board of the level table, whose bottom row comes nearest the strip.
    int tallest = 1, tallestRows = 0;
    for (const LineData& level : board->Dt.Data)
        if (level.Row > tallestRows) tallest = level.Level, tallestRows = level.Row;
    CommonDefine::CurrentLevel(tallest);
    SceneManager::LoadScene("GameOffline");
    Frames(2);
    board = FindObjectOfType<GameManagerOffline>();
    ASSERT_TRUE(board);
    ASSERT_EQ(board->_mapRow, tallestRows);
    ASSERT_TRUE(Within(8, [] { return FindObjectOfType<AdBanner>() != nullptr; }));
    if (board->_tapToStart() && board->_tapToStart()->ActiveInHierarchy()) {
        Tap(CentreOf(*board->_tapToStart()->GetComponent<Widget>()));
        Seconds(0.5f);
    }
    const int w = GetParam().width, h = GetParam().height;
    const AdBanner* banner = FindObjectOfType<AdBanner>();
    const UICanvas canvas = UICanvas::Current();
    const float bannerTop = canvas.ToScreen({0, banner->GetGameObject().GetComponent<Widget>()->CanvasBounds().yMax}).y;
    const Camera& camera = *Camera::Main();
    // The lowest screen row a tile face reaches, grown about its centre by `grow`.
    const auto bottomOf = [&](const AnimalTileOffline& tile, float grow) {
        const Bounds face = tile._TileSprite->GetBounds();
        const Vec3 low = face.center - face.Extents() * grow;
        return camera.WorldToScreenPoint(low, w, h).y;
    };

    // Animal 1 twice, side by side at the start of the bottom row, among other animals.
    const int rows = board->_mapRow, cols = board->_mapCol;
    const CellPos a{rows - 1, 0}, b{rows - 1, 1};
    Board content(rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) content.SetTile({r, c}, CellPos{r, c} == a || CellPos{r, c} == b ? 1 : 2 + (r * 3 + c) % 30);
    ASSERT_TRUE(board->SetBoardContent(content));
    Frames(1);
    for (const CellPos p : {a, b}) {
        // The pop swells a tile to 1.3 times its size.
        EXPECT_LT(bottomOf(*board->TileAt(p), 1.3f), bannerTop) << "the pop at column " << p.Column << " reaches under the banner";
        const Vec2 at = camera.WorldToScreenPoint(board->TileAt(p)->GetTransform().Position(), w, h);
        Tap({at.x, at.y});
    }
    Frames(2);
    Capture("board-banner-side-by-side-match");
    GameObject* points = nullptr;
    for (Label* label : FindObjectsOfType<Label>())
        if (label->GetGameObject().Name().starts_with("PointsRise") && label->Text() != "+0") points = &label->GetGameObject();
    ASSERT_TRUE(points) << "the points gained rise from the pair";
    ExpectNoOverlaps(FindInkBoxes(*app, dir.Path() / "ink", {points, &FindObjectOfType<AdBanner>()->GetGameObject()}), h / 200);
    Seconds(GameManagerOffline::kClearDelay + 0.05f);
    Capture("board-banner-side-by-side-pop");
    Seconds(1);

    board->DoShuffle(true);
    Seconds(GameManagerOffline::kShuffleFlightSeconds / 2);
    Capture("board-banner-shuffle-flying");
    // Each flight runs between two cells of the board: the board's lowest face bounds them all.
    for (const AnimalTileOffline* tile : board->RemainingTiles()) EXPECT_LT(bottomOf(*tile, 1.0f), bannerTop);
    Seconds(GameManagerOffline::kShuffleFlightSeconds);
    Capture("board-banner-shuffle-after");
}

INSTANTIATE_TEST_SUITE_P(Phones, AdsLook,
                         ::testing::Values(Shape{750, 1334}, Shape{1080, 1920}, Shape{1080, 2340}, Shape{1536, 2048}),
                         [](const auto& info) { return info.param.Name(); });

}  // namespace
}  // namespace pawpath::test
