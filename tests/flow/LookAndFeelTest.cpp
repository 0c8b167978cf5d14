// The screens a new player sees in the first minutes, drawn headless on a small phone, a tall
// phone and a tablet: the title with its popups and name field, the board as it opens, a match
// with its path, the largest board, the HUD with a long score, the clear, game-over and pause
// screens. The frames land in look/ of the build folder, named screen-WxH.png, for a person to
// look at; the checks catch what a player would complain about in them.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "FlowFixture.h"
#include "InkBoxes.h"
#include "board/rules/LevelTable.h"
#include "core/CommonDefine.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneManager.h"
#include "platform/sdl/Display.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIRoot.h"
#include "screens/SceneName.h"
#include "screens/TitleManager.h"

namespace pawpath::test {
namespace {

struct Screen {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
constexpr Screen kScreens[] = {{750, 1334}, {1080, 2340}, {1536, 2048}};

class LookAndFeel : public FlowTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        screenWidth = GetParam().width;
        screenHeight = GetParam().height;
    }
    std::unique_ptr<sdl::test::Picture> Capture(const std::string& name) {
        const std::filesystem::path folder(PAWPATH_LOOK_DIR);
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / (name + "-" + GetParam().Name() + ".png");
        app->Draw();
        EXPECT_TRUE(app->Display().SaveCapture(file.string())) << file;
        return std::make_unique<sdl::test::Picture>(file);
    }
    // The screen rectangle of a widget found by path below "UI Root".
    sdl::RectF ScreenRect(std::string_view path) {
        GameObject* object = FindPath(*GameObject::Find("UI Root"), path);
        EXPECT_NE(object, nullptr) << path;
        if (!object) return {};
        const UIRect r = object->GetComponent<Widget>()->CanvasBounds();
        const UICanvas canvas = UICanvas::Current();
        const sdl::PointF a = canvas.ToScreen({r.xMin, r.yMax}), b = canvas.ToScreen({r.xMax, r.yMin});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    // Pixels that differ between two pictures of the same size inside a rectangle.
    static int Differences(const sdl::test::Picture& a, const sdl::test::Picture& b, sdl::RectF r) {
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.h); ++y)
            for (int x = int(r.x); x < int(r.x + r.w); ++x) n += sdl::test::Near(a.At(x, y), b.At(x, y), 8) ? 0 : 1;
        return n;
    }
    // The largest board of the level table: its first level.
    int LargestBoardLevel() {
        const GridData& table = Board().Dt;
        int best = 1, cells = 0;
        for (const LineData& row : table.Data) {
            if (row.Row * row.Col > cells) {
                cells = row.Row * row.Col;
                best = row.Level;
            }
        }
        return best;
    }
    // The lowest screen row of the board's tile faces.
    float TilesBottom() {
        float bottom = -1e9f;
        for (AnimalTileOffline* tile : Board().RemainingTiles()) {
            const Bounds face = tile->_TileSprite->GetBounds();
            bottom = std::max(bottom, Camera::Main()->WorldToScreenPoint(face.Min(), screenWidth, screenHeight).y);
        }
        return bottom;
    }
    // The tap-to-start words lie below every tile, inside the screen.
    void ExpectTapToStartWordsBelowTheBoard() {
        const sdl::RectF words = ScreenRect("TapToStart/Words");
        EXPECT_GT(words.y, TilesBottom());
        EXPECT_LE(words.y + words.h, float(screenHeight));
    }
    // The board filled with other animals around one pair (animal 1) at `a` and `b`.
    void SetContentWithPairAt(CellPos a, CellPos b) {
        const GameManagerOffline& board = Board();
        std::vector<std::string> rows;
        for (int r = 0; r < board._mapRow; ++r) {
            std::string row;
            for (int c = 0; c < board._mapCol; ++c) {
                const bool pair = CellPos{r, c} == a || CellPos{r, c} == b;
                row += (c ? " " : "") + std::to_string(pair ? 1 : 2 + (r * 3 + c) % 30);
            }
            rows.push_back(row);
        }
        SetContent(std::vector<std::string_view>(rows.begin(), rows.end()));
        Frames(1);
    }
    void OpenTitle() {
        SceneManager::LoadScene(SceneName::TITLE);
        Frames(2);
    }
};

TEST_P(LookAndFeel, TitleAndItsPopups) {
    // A player far into the game: a three-digit level and a six-digit score.
    StartGame(180, 123456);
    OpenTitle();
    Capture("title-first-frames");
    Seconds(6);  // the slideshow and the cross-promotion strip have moved on
    Capture("title");
    ExpectNoOverlaps(FindInkBoxes(*app, std::filesystem::path(PAWPATH_LOOK_DIR) / ("ink-" + GetParam().Name()), TitleParts()), screenHeight / 200);

    TapButton(GameObject::Find("UI Root"), "BtnPlayFromBegin");
    Frames(1);
    ASSERT_TRUE(Shown(GameObject::Find("PopupFromBegin")));
    EXPECT_EQ(GameObject::Find("PopupFromBegin")->FindChild("Panel")->FindChild("Text")->GetComponent<Label>()->Text(),
              "Your level 180 and score 123456\nwill be lost.");
    Capture("title-from-level-1");
    TapButton(GameObject::Find("UI Root"), "PopupFromBegin/Panel/BtnFromBeginNo");
    Frames(1);

    // A player who never chose a name sees the hint, not the default name as if it were typed.
    auto* name = GameObject::Find("InputName")->GetComponent<InputField>();
    ASSERT_FALSE(CommonDefine::HasPlayerName());
    EXPECT_EQ(name->Text(), "");
    Capture("title-name-hint");
    // An emoji the font has no glyph for is refused as it is typed; OK keeps the name and says so.
    Tap(UICanvas::Current().ToScreen(name->CanvasBounds().Center()));
    name->OnTextEvent({.type = sdl::InputType::Text, .text = "Mika\xF0\x9F\x90\xBE\xC3\xA9"});
    EXPECT_EQ(name->Text(), "Mika\xC3\xA9") << "the paw print is refused, the accented letter kept";
    GameObject* saved = GameObject::Find("UI Root")->FindChild("NameSaved");
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->ActiveInHierarchy());
    TapButton(GameObject::Find("UI Root"), "BtnNameOK");
    EXPECT_EQ(CommonDefine::GetPlayerName(), "Mika\xC3\xA9");
    EXPECT_TRUE(saved->ActiveInHierarchy()) << "a sign that the name was kept";
    Capture("title-name-saved");
    Seconds(TitleManager::kNameSavedSeconds + 0.1f);
    EXPECT_FALSE(saved->ActiveInHierarchy()) << "only for a moment";

    Tap(UICanvas::Current().ToScreen(name->CanvasBounds().Center()));
    Frames(1);
    ASSERT_TRUE(name->IsFocused());
    EXPECT_TRUE(name->HasSelection()) << "the saved name is selected, so typing replaces it";
    Capture("title-name-field");

    // The caption stands above the field, not on its border.
    const sdl::RectF caption = ScreenRect("NameCaption"), field = ScreenRect("InputName");
    EXPECT_LE(caption.y + caption.h, field.y + 1);

    // The caret at the end of the text blinks: half a blink later the field differs, and only
    // in a thin upright stripe.
    name->OnTextEvent({.type = sdl::InputType::Key, .key = sdl::EditKey::End, .text = {}});
    const auto on = Capture("title-name-caret");
    Seconds(InputField::kCaretBlinkSeconds);
    const auto off = Capture("title-name-caret-later");
    const int changed = Differences(*on, *off, field);
    EXPECT_GT(changed, 0) << "the caret blinks";
    EXPECT_LT(changed, int(field.h * field.h / 4)) << "only the caret changes";

    // Typing past the limit stops at it.
    name->OnTextEvent({.type = sdl::InputType::Key, .key = sdl::EditKey::SelectAll, .text = {}});
    name->OnTextEvent({.type = sdl::InputType::Text, .text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"});
    Frames(1);
    EXPECT_EQ(name->Text(), std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ").substr(0, name->CharacterLimit()));
    const auto full = Capture("title-name-full");
    // A full field of wide capitals stays inside it: nothing changes between it and the OK button.
    const sdl::RectF ok = ScreenRect("BtnNameOK");
    const sdl::RectF between{field.x + field.w, field.y, ok.x - (field.x + field.w), field.h};
    EXPECT_EQ(Differences(*off, *full, between), 0);
}

TEST_P(LookAndFeel, TheBotChooserMarksOneChoiceAndKeepsClearOfTheTitle) {
    StartGame(12, 3400);
    OpenTitle();
    Seconds(6);
    const char* const choices[] = {"BotStrength/BtnBotEasy", "BotStrength/BtnBotMiddle", "BotStrength/BtnBotHard"};
    // A chosen plate is purple; the others show none of it (their names are brown on white).
    auto purple = [&](const sdl::test::Picture& picture, const char* choice) {
        const sdl::RectF r = ScreenRect(choice);
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.h); ++y)
            for (int x = int(r.x); x < int(r.x + r.w); ++x) {
                const sdl::Rgba c = picture.At(x, y);
                n += c.b > c.g + 60 && c.r > c.g ? 1 : 0;
            }
        return n;
    };
    for (int pick : {1, 2, 0}) {
        if (pick != 1) TapButton(GameObject::Find("UI Root"), choices[pick]);
        Frames(1);
        EXPECT_EQ(CommonDefine::GetBotStrength(), pick);
        const auto picture = Capture("title-bot-" + std::to_string(pick));
        for (int i = 0; i < 3; ++i) {
            const sdl::RectF r = ScreenRect(choices[i]);
            const int n = purple(*picture, choices[i]);
            if (i == pick) EXPECT_GT(n, int(r.w * r.h / 3)) << choices[i] << " is marked after choosing " << pick;
            else EXPECT_EQ(n, 0) << choices[i] << " is not marked after choosing " << pick;
        }
    }
    // The row and its parts: side by side, nothing meeting, inside the screen.
    const sdl::RectF caption = ScreenRect("BotStrength/Caption");
    float right = caption.x + caption.w;
    EXPECT_GE(caption.x, 0);
    for (const char* choice : choices) {
        const sdl::RectF r = ScreenRect(choice);
        EXPECT_GT(r.x, right) << choice;
        right = r.x + r.w;
    }
    EXPECT_LE(right, float(screenWidth));
    EXPECT_LE(ScreenRect("InputName").y + ScreenRect("InputName").h, ScreenRect("BotStrength").y);
    // What the row draws meets nothing else the title draws.
    const std::vector<InkBox> boxes =
        FindInkBoxes(*app, std::filesystem::path(PAWPATH_LOOK_DIR) / ("ink-bot-" + GetParam().Name()), TitleParts());
    const auto row = std::find_if(boxes.begin(), boxes.end(), [](const InkBox& b) { return b.name == "BotStrength"; });
    ASSERT_NE(row, boxes.end());
    EXPECT_FALSE(row->Empty());
    for (const InkBox& other : boxes) {
        if (&other != &*row) {
            EXPECT_FALSE(row->Meets(other, screenHeight / 200)) << *row << " meets " << other;
        }
    }
}

TEST_P(LookAndFeel, BoardFromTheFirstTapToTheLargestLevel) {
    StartGame(1, 0, 0, false);
    ASSERT_TRUE(Shown(Board()._tapToStart().Get()));
    Capture("board-tap-to-start");
    ExpectTapToStartWordsBelowTheBoard();
    TapButton(Board()._tapToStart().Get());
    Frames(1);

    // A pair at the two ends of the top row, joined through the border above the board.
    GameManagerOffline& board = Board();
    SetContentWithPairAt({0, 0}, {0, board._mapCol - 1});
    const auto before = Capture("board");
    TapTile(0, 0);
    TapTile(0, board._mapCol - 1);
    Frames(2);
    const auto matched = Capture("board-match");
    // The path over the top: the strip just above the top row shows it, end to end.
    const Camera& camera = *Camera::Main();
    const Vec3 left = board.TileAt({0, 0})->GetTransform().Position();
    const Vec3 right = board.TileAt({0, board._mapCol - 1})->GetTransform().Position();
    const Vec2 a = camera.WorldToScreenPoint({left.x, left.y + board._tileSize.y, 0}, screenWidth, screenHeight);
    const Vec2 b = camera.WorldToScreenPoint({right.x, right.y + board._tileSize.y, 0}, screenWidth, screenHeight);
    const float thick = float(screenHeight) / 200;
    EXPECT_GT(Differences(*before, *matched, {a.x, a.y - thick, b.x - a.x, 2 * thick}),
              int((b.x - a.x) * 2 * thick * 0.8f));
    Seconds(1);

    app->Finish();
    app.reset();
    StartGame(1);
    const int largest = LargestBoardLevel();
    app->Finish();
    app.reset();
    StartGame(largest, 123456, 0, false);
    Frames(1);
    ASSERT_TRUE(Shown(Board()._tapToStart().Get()));
    Capture("board-largest-tap-to-start");
    ExpectTapToStartWordsBelowTheBoard();
    TapButton(Board()._tapToStart().Get());
    Seconds(1);
    Capture("board-largest");
    // The bottom buttons keep clear of the tiles.
    EXPECT_GT(ScreenRect("BottomRow/BtnShuffle").y, TilesBottom() + float(screenHeight) / 100);
}

// A pair side by side: its path shows over the seam between the two, the points it gains rise
// from it, and its tiles pop where they were once the removal comes.
TEST_P(LookAndFeel, ASideBySideMatchShowsItsPathItsPointsAndPops) {
    StartGame(1, 0, 0, false);
    TapButton(Board()._tapToStart().Get());
    Frames(1);
    GameManagerOffline& board = Board();
    SetContentWithPairAt({0, 0}, {0, 1});
    const auto before = Capture("board-side-by-side");
    const int scoreBefore = board._desiredScore();
    TapTile(0, 0);
    TapTile(0, 1);
    Frames(2);
    const auto matched = Capture("board-side-by-side-match");
    const Camera& camera = *Camera::Main();
    const Vec2 left = camera.WorldToScreenPoint(board.TileAt({0, 0})->GetTransform().Position(), screenWidth, screenHeight);
    const Vec2 right = camera.WorldToScreenPoint(board.TileAt({0, 1})->GetTransform().Position(), screenWidth, screenHeight);
    // The seam between the two tiles' faces, a thin upright strip.
    const float seamX = (left.x + right.x) / 2, thin = float(screenHeight) / 300;
    EXPECT_GT(Differences(*before, *matched, {seamX - thin, left.y - thin * 2, 2 * thin, thin * 4}), int(thin * thin * 4))
        << "the path shows between the tiles";
    // The points gained, as a figure over the board.
    const int gained = board._desiredScore() - scoreBefore;
    ASSERT_GT(gained, 0);
    int rising = 0;
    for (Label* label : FindObjectsOfType<Label>())
        if (label->GetGameObject().Name().starts_with("PointsRise") && label->Text() == "+" + std::to_string(gained)) ++rising;
    EXPECT_EQ(rising, 1);

    // The removal: the two tiles pop where they stood, then the board settles.
    Seconds(GameManagerOffline::kClearDelay + 0.05f);
    const auto popping = Capture("board-side-by-side-pop");
    Seconds(1);
    const auto settled = Capture("board-side-by-side-settled");
    const float pitch = std::fabs(right.x - left.x);
    for (const Vec2 at : {left, right})
        EXPECT_GT(Differences(*popping, *settled, {at.x - pitch / 4, at.y - pitch / 4, pitch / 2, pitch / 2}), int(pitch * pitch / 64))
            << "a tile pops at " << at.x;
    int stillRising = 0;
    for (Label* label : FindObjectsOfType<Label>()) stillRising += label->GetGameObject().Name().starts_with("PointsRise") ? 1 : 0;
    EXPECT_EQ(stillRising, 0) << "the points have gone";
}

// A shuffle moves the animals to their new cells: the moment it happens the board still looks as
// it did, a moment later they are on their way, and then they rest in their new places.
TEST_P(LookAndFeel, AShuffleMovesTheAnimalsToTheirNewCells) {
    StartGame(1, 0, 0, false);
    TapButton(Board()._tapToStart().Get());
    Seconds(0.5f);
    GameManagerOffline& board = Board();
    const auto before = Capture("board-shuffle-before");
    board.DoShuffle(true);
    const auto at = Capture("board-shuffle-at");
    Seconds(GameManagerOffline::kShuffleFlightSeconds / 2);
    const auto flying = Capture("board-shuffle-flying");
    Seconds(GameManagerOffline::kShuffleFlightSeconds);
    const auto after = Capture("board-shuffle-after");
    // The board's own rectangle on screen.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (AnimalTileOffline* tile : board.RemainingTiles()) {
        const Bounds face = tile->_TileSprite->GetBounds();
        const Vec2 a = Camera::Main()->WorldToScreenPoint(face.Min(), screenWidth, screenHeight);
        const Vec2 b = Camera::Main()->WorldToScreenPoint(face.Max(), screenWidth, screenHeight);
        x0 = std::min({x0, a.x, b.x}), x1 = std::max({x1, a.x, b.x}), y0 = std::min({y0, a.y, b.y}), y1 = std::max({y1, a.y, b.y});
    }
    const sdl::RectF area{x0, y0, x1 - x0, y1 - y0};
    const int moved = Differences(*before, *after, area);
    ASSERT_GT(moved, int(area.w * area.h / 50)) << "the shuffle changed the board";
    EXPECT_LT(Differences(*before, *at, area), moved / 4) << "no jump: the animals start where they were";
    EXPECT_GT(Differences(*flying, *after, area), moved / 4) << "mid-way they are not yet in place";
}

TEST_P(LookAndFeel, LongNumbersStayInTheirBoxes) {
    StartGame(5, 0);
    Seconds(1);
    const auto small = Capture("hud-small-numbers");
    CommonDefine::CurrentLevel(1234);
    CommonDefine::CurrentScore(9876543);
    Reload();
    Seconds(1);
    const auto big = Capture("hud-long-numbers");
    // The captions are drawn the same whatever the figures beside them.
    for (const char* caption : {"TopRow/ScorePlate/Caption", "TopRow/LevelPlate/Caption"}) {
        // The caption's own box, inside the plate (whose rim lets the level's background through).
        const sdl::RectF r = ScreenRect(caption);
        EXPECT_EQ(Differences(*small, *big, {r.x, r.y + r.h * 0.2f, r.w * 0.7f, r.h * 0.6f}), 0) << caption;
    }

    // A tall phone keeps a band at the top for its notch or camera hole: about 30 dp (a phone is
    // about 360 dp wide) stay clear above the top row.
    if (screenHeight > 2 * screenWidth) {
        for (const char* control : {"TopRow/BtnPause", "TopRow/BtnRestart", "TopRow/LevelPlate", "TopRow/ScorePlate"})
            EXPECT_GE(ScreenRect(control).y, 30.0f * float(screenWidth) / 360) << control;
    }

    CommonDefine::CurrentLevel(123);
    Board().GameClear();  // the clear screen shows the level just cleared: 123
    Seconds(2.6f);
    Capture("ending-clear-3-digits");
}

TEST_P(LookAndFeel, GameOverAndPause) {
    StartGame(3, 4200);
    Seconds(0.5f);
    TapHud("TopRow/BtnPause");
    Frames(2);
    Capture("pause");
    TapButton(GameObject::Find("PausePopup"), "Panel/Resume");
    Frames(2);

    TapTile(0, 0);
    Board().SetTimeLeft(0);
    Frames(1);
    TapButton(Board()._continuePopup().Get(), "Panel/Decline");
    Seconds(0.5f);
    Capture("ending-game-over");
    // Home and Rate sit on the panel, each with its caption.
    const sdl::RectF panel = ScreenRect("EndingOverlay/GameOverContent/Panel");
    for (const char* control : {"EndingOverlay/GameOverContent/Panel/Home", "EndingOverlay/GameOverContent/Panel/Rate",
                                "EndingOverlay/GameOverContent/Panel/HomeCaption",
                                "EndingOverlay/GameOverContent/Panel/RateCaption"}) {
        const sdl::RectF r = ScreenRect(control);
        EXPECT_GE(r.y, panel.y) << control;
        EXPECT_LE(r.y + r.h, panel.y + panel.h) << control;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LookAndFeel, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) { return "s" + info.param.Name(); });

}  // namespace
}  // namespace pawpath::test
