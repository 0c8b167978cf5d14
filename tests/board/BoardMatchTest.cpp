// Matching through the controller: what the test mode leaves alone, what a real attempt plays,
// the removal 0.15 s later and the slide of the level.
#include "BoardSceneFixture.h"
#include "core/AudiosName.h"

namespace pawpath::test {
namespace {

using BoardMatchTest = BoardSceneTest;

struct Attempt {
    const char* name;
    std::vector<std::string_view> rows;
    CellPos tile1, tile2;
    bool shouldClear;
    bool connects;
    int bonus;           // added to the real score
    int lines;           // path segments drawn
    float timeLost;      // seconds off the clock
    bool differentType;  // the "Different type" line, a shake and a vibration
    bool uhOh;           // SE_OO
};

class AttemptTest : public BoardSceneTest, public ::testing::WithParamInterface<Attempt> {};

TEST_P(AttemptTest, PlaysExactlyTheEffectsOfItsOutcome) {
    const Attempt& a = GetParam();
    GameManagerOffline& b = LayOut(a.rows);
    const std::string before = ModelText();
    AnimalTileOffline& t1 = Tile(a.tile1.Row, a.tile1.Column);
    AnimalTileOffline& t2 = Tile(a.tile2.Row, a.tile2.Column);
    t1.SetHightLight(true);
    b._lastTileSelected = &t1;
    t2.SetHightLight(true);

    EXPECT_EQ(b.checkConnect(t1, t2, a.shouldClear), a.connects);
    EXPECT_EQ(b._desiredScore(), a.bonus);
    EXPECT_FLOAT_EQ(b._timeCount(), 100.0f - a.timeLost);
    EXPECT_EQ(log.Contains("Different type"), a.differentType);
    EXPECT_EQ(effects->Sounds(AudiosName::SE_OO), a.uhOh ? 1 : 0);
    EXPECT_EQ(effects->vibrations.size(), a.differentType ? 1u : 0u);
    Step();
    EXPECT_EQ(CameraShakes(), a.differentType ? 1 : 0);
    EXPECT_EQ(LiveLines(), a.lines);

    const bool cleared = a.connects && a.shouldClear;
    // A success in test mode changes nothing; any failure drops the selection and both highlights.
    EXPECT_EQ(static_cast<bool>(b._lastTileSelected), a.connects && !a.shouldClear);
    EXPECT_EQ(t1.IsHightLight, a.connects);
    EXPECT_EQ(t2.IsHightLight, a.connects);
    EXPECT_EQ(b.BoardModel().IsEmpty(a.tile1), cleared);
    EXPECT_EQ(b.BoardModel().IsEmpty(a.tile2), cleared);
    if (!cleared) {
        EXPECT_EQ(ModelText(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AttemptTest,
    ::testing::Values(
        Attempt{"LineInTest", {"1 1", "2 2"}, {0, 0}, {0, 1}, false, true, 0, 0, 0, false, false},
        // Side by side: the segment under the two tiles and the bridge over their seam.
        Attempt{"LineForReal", {"1 1", "2 2"}, {0, 0}, {0, 1}, true, true, 20, 2, 0, false, false},
        Attempt{"RectForReal", {"1 .", "2 1"}, {0, 0}, {1, 1}, true, true, 40, 3, 0, false, false},
        Attempt{"BorderUForReal", {"1 2 3 1", "2 3 4 4"}, {0, 0}, {0, 3}, true, true, 20, 3, 0, false, false},
        Attempt{"NoPathInTest", {"1 2 3", "2 3 1", "4 4 5", "5 6 6"}, {0, 0}, {1, 2}, false, false, 0, 0, 0,
                false, false},
        Attempt{"NoPathForReal", {"1 2 3", "2 3 1", "4 4 5", "5 6 6"}, {0, 0}, {1, 2}, true, false, 0, 0, 0,
                false, true},
        Attempt{"DifferentInTest", {"1 2", "2 1"}, {0, 0}, {0, 1}, false, false, 0, 0, 1, true, false},
        Attempt{"DifferentForReal", {"1 2", "2 1"}, {0, 0}, {0, 1}, true, false, 0, 0, 1, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardMatchTest, BorderPathRunsOnePitchOutsideEachSide) {
    // Each pair's only way is round the outside of one side of a full board.
    const struct {
        const char* side;
        std::vector<std::string_view> rows;
        CellPos tile1, tile2;
    } cases[] = {
        {"top", {"1 2 3 1", "2 3 4 4", "5 5 6 6"}, {0, 0}, {0, 3}},
        {"bottom", {"5 5 6 6", "2 3 4 4", "1 2 3 1"}, {2, 0}, {2, 3}},
        {"left", {"1 2 5", "2 3 5", "3 4 6", "1 4 6"}, {0, 0}, {3, 0}},
        {"right", {"5 2 1", "5 3 2", "6 4 3", "6 4 1"}, {0, 2}, {3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        NewScene();
        GameManagerOffline& b = LayOut(c.rows);
        const Vec3 p1 = Tile(c.tile1.Row, c.tile1.Column).GetTransform().Position();
        const Vec3 p2 = Tile(c.tile2.Row, c.tile2.Column).GetTransform().Position();
        ASSERT_TRUE(b.checkConnect(Tile(c.tile1.Row, c.tile1.Column), Tile(c.tile2.Row, c.tile2.Column), true));
        EXPECT_EQ(b._desiredScore(), 20);
        // The segment between the two turning points lies in the border, one pitch out.
        Vec3 expected;
        const std::string side = c.side;
        if (side == "top") expected = {(p1.x + p2.x) / 2, p1.y + b._tileSize.y, 0};
        if (side == "bottom") expected = {(p1.x + p2.x) / 2, p1.y - b._tileSize.y, 0};
        if (side == "left") expected = {p1.x - b._tileSize.x, (p1.y + p2.y) / 2, 0};
        if (side == "right") expected = {p1.x + b._tileSize.x, (p1.y + p2.y) / 2, 0};
        bool found = false;
        engine.ForEachObject([&](GameObject& o) {
            if (o.Name() != "Line" || !o.ActiveSelf()) return;
            const Vec3 at = o.GetTransform().Position();
            if (std::fabs(at.x - expected.x) < 1e-4f && std::fabs(at.y - expected.y) < 1e-4f) found = true;
        });
        EXPECT_TRUE(found);
    }
}

TEST_F(BoardMatchTest, LineIsStretchedAndTurnedToItsSegment) {
    GameManagerOffline& b = LayOut({"1 1", "2 2"});
    b.CreateLine({-1, 2, 0}, {3, 2, 0});  // horizontal, 4 units
    b.CreateLine({0, 1, 0}, {0, -2, 0});  // vertical, 3 units
    std::vector<GameObject*> lines;
    engine.ForEachObject([&](GameObject& o) {
        if (o.Name() == "Line" && o.ActiveSelf()) lines.push_back(&o);
    });
    ASSERT_EQ(lines.size(), 2u);
    const float lineHeight = 64.0f / 200.0f;
    EXPECT_EQ(lines[0]->GetTransform().Position(), Vec3(1, 2, 0));
    EXPECT_FLOAT_EQ(lines[0]->GetTransform().LocalRotationZ(), 90.0f);
    EXPECT_NEAR(lines[0]->GetTransform().LocalScale().y, 4.0f / lineHeight, 1e-4f);
    EXPECT_EQ(lines[1]->GetTransform().Position(), Vec3(0, -0.5f, 0));
    EXPECT_FLOAT_EQ(lines[1]->GetTransform().LocalRotationZ(), 0.0f);
    EXPECT_NEAR(lines[1]->GetTransform().LocalScale().y, 3.0f / lineHeight, 1e-4f);
    StepSeconds(0.2f);
    EXPECT_EQ(LiveLines(), 0);
}

TEST_F(BoardMatchTest, PairStaysShownForTheDelayThenGoesAndTheLevelSlides) {
    // Level 4 slides left: the rest of the row packs to the left, both holes at its right end.
    GameManagerOffline& b = LayOut({"1 2 1 3 4", "5 5 3 4 2"}, 4);
    ASSERT_TRUE(b.checkConnect(Tile(0, 0), Tile(0, 2), true));
    EXPECT_EQ(ModelText(), ". 2 . 3 4\n5 5 3 4 2\n");
    StepSeconds(0.1f);
    EXPECT_EQ(effects->Sounds(AudiosName::SE_CONNECT), 0);
    EXPECT_EQ(ShownText(), "1 2 1 3 4\n5 5 3 4 2\n");

    StepSeconds(0.1f);
    EXPECT_EQ(effects->Sounds(AudiosName::SE_CONNECT), 1);
    EXPECT_EQ(effects->vibrations.back(), EVibrationType::VibrateLight_Pop);
    EXPECT_EQ(ModelText(), "2 3 4 . .\n5 5 3 4 2\n");
    EXPECT_EQ(ShownText(), "2 3 4 . .\n5 5 3 4 2\n");
    EXPECT_EQ(b.PendingClears(), 0);
    ExpectViewMatchesModel();
}

TEST_F(BoardMatchTest, ContentPutBackIntoCellsEmptiedBySlidesShowsItsOwnPictures) {
    // Level 4 slides left. After the 7s and then the 5s go, the hidden cell 0,1 has been handed
    // the 7 that slid through it while its picture is still the 6 it showed before.
    GameManagerOffline& b = LayOut({"5 6 7 7", "5 6 8 8"}, 4);
    ASSERT_TRUE(b.checkConnect(Tile(0, 2), Tile(0, 3), true));
    StepSeconds(0.2f);
    ASSERT_TRUE(b.checkConnect(Tile(0, 0), Tile(1, 0), true));
    StepSeconds(0.2f);
    ASSERT_EQ(ModelText(), "6 . . .\n6 8 8 .\n");
    Board content = b.BoardModel();
    content.SetTile({0, 1}, 7);
    content.SetTile({1, 3}, 7);
    ASSERT_TRUE(b.SetBoardContent(content));
    ExpectViewMatchesModel();
}

TEST_F(BoardMatchTest, LastPairEndsTheLevelInsteadOfShuffling) {
    GameManagerOffline& b = LayOut({"1 1"});
    ASSERT_TRUE(b.checkConnect(Tile(0, 0), Tile(0, 1), true));
    StepSeconds(0.2f);
    EXPECT_EQ(b.BoardModel().TileCount(), 0);
    EXPECT_FALSE(b._canTouch());
    EXPECT_EQ(effects->Sounds(AudiosName::SE_SHUFFLE), 0);
}

}  // namespace
}  // namespace pawpath::test
