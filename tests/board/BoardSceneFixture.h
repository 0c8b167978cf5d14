#pragma once
// The board half of the "GameOffline" scene on a fresh engine, stepped with a fixed frame time
// and a seed: stand-in pictures of the real sizes (no textures), an in-memory store, recorded
// sound, vibration and analytics, and a pointer that presses where a test says.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/GameManagerOffline.h"
#include "board/rules/BoardText.h"
#include "board/rules/Shuffle.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tweens.h"
#include "platform/input/Pointer.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "scenes/GameOfflineBoard.h"
#include "StandInSprites.h"

namespace pawpath::test {

class RecordedEffects : public BoardEffects {
public:
    void PlaySound(std::string_view clip) override { sounds.emplace_back(clip); }
    void Vibrate(EVibrationType type) override { vibrations.push_back(type); }
    void LogEvent(std::string_view eventName) override { events.emplace_back(eventName); }
    void ShowMessage(std::string_view title, std::string_view text) override {
        messages.push_back(std::string(title) + " / " + std::string(text));
    }
    bool IsOnline() override { return online; }
    bool IsRewardVideoAvailable() override { return false; }

    int Sounds(std::string_view clip) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), clip)); }
    void Clear() {
        sounds.clear();
        vibrations.clear();
        events.clear();
        messages.clear();
    }

    std::vector<std::string> sounds;
    std::vector<EVibrationType> vibrations;
    std::vector<std::string> events;
    std::vector<std::string> messages;  // "title / text"
    bool online = true;
};

inline Board BoardFromRows(const std::vector<std::string_view>& rows) {
    int cols = 0;
    for (std::size_t i = 0; i < rows.front().size();) {
        while (i < rows.front().size() && rows.front()[i] == ' ') ++i;
        if (i == rows.front().size()) break;
        ++cols;
        while (i < rows.front().size() && rows.front()[i] != ' ') ++i;
    }
    Board board(static_cast<int>(rows.size()), cols);
    for (std::size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(ParseBoardRow(rows[r], static_cast<int>(r), board), "") << rows[r];
    return board;
}

class BoardSceneTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kScreenW = 750;
    static constexpr int kScreenH = 1334;

    BoardSceneTest() {
        Log::SetEchoToStderr(false);
        Random::Seed(7);
        pointer.SetScreenSize(kScreenW, kScreenH);
        engine.SetBeforeUpdate([this] {
            pointer.BeginFrame();
            for (const sdl::InputEvent& e : pending) pointer.Apply(e);
            pending.clear();
        });
    }
    ~BoardSceneTest() override { Log::SetEchoToStderr(true); }

    // Builds the scene with a table of one row and lays out its board for `level`.
    GameManagerOffline& LayOut(int rows, int cols, int level = 1, float scale = 1.0f) {
        GridData table;
        table.Data.push_back({100, rows, cols, scale, 100});
        board = &BuildGameOfflineBoard(table, StandInSprite);
        board->effects = effects;
        Step();  // the scene awakes and starts
        board->_CData = table.Data.front();
        board->_currentLevel = level;
        board->SetTimeLeft(100);
        board->TapToStartTouched();  // the first starts of a run wait for the overlay's tap
        effects->Clear();
        board->InitMap();
        return *board;
    }

    // Lays out a board and then puts this content into it.
    GameManagerOffline& LayOut(const std::vector<std::string_view>& rows, int level = 1) {
        const Board content = BoardFromRows(rows);
        LayOut(content.Rows(), content.Cols(), level);
        EXPECT_TRUE(board->SetBoardContent(content));
        effects->Clear();
        return *board;
    }

    // Leaves the scene so that the next LayOut builds a fresh one.
    void NewScene() {
        engine.Scenes().Register("Empty", [] {});
        engine.Scenes().Load("Empty");
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    AnimalTileOffline& Tile(int r, int c) { return *board->TileAt({r, c}); }

    // A press at a world point, handled in the next frame.
    void PressAt(Vec3 world) {
        const Vec2 screen = Camera::Main()->WorldToScreenPoint(world, kScreenW, kScreenH);
        for (sdl::InputType type : {sdl::InputType::PointerDown, sdl::InputType::PointerUp}) {
            sdl::InputEvent event;
            event.type = type;
            event.position = {screen.x, screen.y};
            pending.push_back(event);
            Step();
        }
    }
    void Press(int r, int c) { PressAt(Tile(r, c).GetTransform().Position()); }

    std::string ModelText() const { return FormatBoard(board->BoardModel()); }
    // The board as the tile objects show it: "." for a hidden cell, else the animal.
    std::string ShownText() {
        std::string text;
        for (int r = 0; r < board->_mapRow; ++r) {
            for (int c = 0; c < board->_mapCol; ++c) {
                AnimalTileOffline& t = Tile(r, c);
                if (c > 0) text += ' ';
                text += t.GetGameObject().ActiveSelf() ? std::to_string(t.AnimalIndex) : ".";
            }
            text += '\n';
        }
        return text;
    }
    // Every cell agrees with the model, and its picture is of its animal.
    void ExpectViewMatchesModel() {
        const Board& model = board->BoardModel();
        for (int r = 0; r < model.Rows(); ++r) {
            for (int c = 0; c < model.Cols(); ++c) {
                AnimalTileOffline& t = Tile(r, c);
                const Cell& cell = model.At(r, c);
                EXPECT_EQ(t.TypeTile, cell.TypeTile) << r << "," << c;
                if (cell.TypeTile == TileType::Blank) continue;
                EXPECT_TRUE(t.GetGameObject().ActiveSelf()) << r << "," << c;
                EXPECT_EQ(t.AnimalIndex, cell.AnimalIndex) << r << "," << c;
                ASSERT_TRUE(t._displayAnimalSprite) << r << "," << c;
                EXPECT_EQ(t._displayAnimalSprite->sprite->name, ListAnimalName[static_cast<std::size_t>(cell.AnimalIndex)]);
            }
        }
    }
    int LiveLines() {
        int n = 0;
        engine.ForEachObject([&](GameObject& o) {
            if (o.Name() == "Line" && o.ActiveInHierarchy() && !o.IsPendingDestroy()) ++n;
        });
        return n;
    }
    int CameraShakes() { return Tweens::CountOf(Camera::Main()->GetGameObject()); }

    ScopedSharedStore store;
    Log::Capture log;
    std::shared_ptr<RecordedEffects> effects = std::make_shared<RecordedEffects>();
    std::vector<sdl::InputEvent> pending;
    Engine engine;
    PointerInput pointer;
    GameManagerOffline* board = nullptr;
};

}  // namespace pawpath::test
