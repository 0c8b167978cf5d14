// The laid-out board and the tile view: where the cells stand, how they look, what they hold.
#include <set>

#include "BoardSceneFixture.h"
#include "platform/engine/Animator.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Random.h"
#include "scenes/LevelPreviewScene.h"

namespace pawpath::test {
namespace {

using BoardLayoutTest = BoardSceneTest;

// With 2 rows and 4 columns at scale 1.5, the pitch is 1.35 by 1.5456. Columns run from -2.025 to
// 2.025, centred on 0. Rows stand at 0.25 and -0.75 of the pitch, about 0.386 and -1.159, so their
// middle lies a quarter pitch below 0.
TEST_F(BoardLayoutTest, CellsStandOnThePitchCentredBelowTheMiddleAndOverlapDownRight) {
    GameManagerOffline& b = LayOut(2, 4, 1, 1.5f);
    // Face 1.0 x 1.12 units at scale 1.5; pitch 90 % x 92 % of it.
    const float px = 1.5f * 1.0f * 0.9f, py = 1.5f * 1.12f * 0.92f;
    // The template's size is read from its world box, a few float steps off.
    constexpr float kSlack = 1e-5f;
    EXPECT_NEAR(b._tileSize.x, px, kSlack);
    EXPECT_NEAR(b._tileSize.y, py, kSlack);
    EXPECT_EQ(b._mapRow, 2);
    EXPECT_EQ(b._mapCol, 4);
    // The templates are switched off after laying out, so they do not show beside the tiles copied
    // from them.
    EXPECT_FALSE(b._tilePrefaps->GetGameObject().ActiveSelf());
    EXPECT_FALSE(b._linePrefaps->GetGameObject().ActiveSelf());

    std::set<std::string> faces;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            AnimalTileOffline& t = Tile(r, c);
            const Vec3 at = t.GetTransform().Position();
            // The slack is four times that of the pitch, because the pitch's own error is
            // multiplied by the column or row and added up in the position.
            EXPECT_NEAR(at.x, px * 0.5f - px * 2.0f + px * c, 4 * kSlack) << r << "," << c;
            EXPECT_NEAR(at.y, py * 1.0f - py * 0.75f - py * r, 4 * kSlack) << r << "," << c;
            EXPECT_FLOAT_EQ(t.GetTransform().LocalScale().x, 1.5f);
            EXPECT_EQ(t.GetGameObject().Name(), "AnimalTileOffline_" + std::to_string(r) + "_" + std::to_string(c));
            EXPECT_EQ(t.Row, r);
            EXPECT_EQ(t.Column, c);
            // The pitch is smaller than the face, so neighbours overlap. The order grows with row
            // and column, which puts a tile over its left and upper neighbours.
            EXPECT_EQ(t._TileSprite->sortingOrder, r + c);
            EXPECT_FALSE(t._spriteBorder->ActiveSelf());
            // The names go into a set so that a single entry at the end proves that the eight
            // tiles share one face.
            faces.insert(t._TileSprite->sprite->name);
        }
    }
    // One colour for the whole level, never the sixth.
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_TRUE(faces.begin()->ends_with("_01"));
    EXPECT_FALSE(faces.begin()->starts_with("Tile_Yellow"));
    ExpectViewMatchesModel();
}

// The sizes all have an even number of cells, as pairs need, but include odd column counts and the
// narrowest boards, where a random deal is most likely to leave nothing to connect. Each is laid
// out with 20 seeds.
TEST_F(BoardLayoutTest, FreshBoardsHoldCompletePairsAndAConnectablePair) {
    const struct {
        int rows, cols;
    } sizes[] = {{2, 2}, {2, 3}, {2, 5}, {4, 4}, {12, 8}};
    for (const auto& size : sizes) {
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(std::to_string(size.rows) + "x" + std::to_string(size.cols) + " seed " + std::to_string(seed));
            // Seeded before the layout draws its animals, so a failing size and seed from the
            // trace can be repeated alone.
            Random::Seed(seed);
            NewScene();
            GameManagerOffline& b = LayOut(size.rows, size.cols);
            EXPECT_TRUE(FormsCompletePairs(b.BoardModel()));
            // The result lists the two tiles of one pair, so a size of 2 means that a first move
            // exists.
            EXPECT_EQ(b.PossiblePair().size(), 2u);
            ExpectViewMatchesModel();
        }
    }
}

TEST_F(BoardLayoutTest, ASeedReproducesTheBoard) {
    Random::Seed(99);
    // Kept as text because the first board goes away with its scene before the second one is laid
    // out.
    const std::string first = FormatBoard(LayOut(6, 6).BoardModel());
    NewScene();
    Random::Seed(99);
    EXPECT_EQ(FormatBoard(LayOut(6, 6).BoardModel()), first);
}

TEST_F(BoardLayoutTest, PreviewReplacesItselfAndLeavesThePlayableBoardAlone) {
    GameManagerOffline& b = LayOut(2, 4);
    const std::string playable = ModelText();
    // Each row starts with its level, then the rows and columns. Levels between two rows are left
    // out on purpose, as the lookup has to handle them.
    b.Dt.Data = {{1, 2, 2, 1.0f, 50}, {5, 4, 6, 1.0f, 50}, {9, 6, 6, 1.0f, 50}};
    // Taken before the first preview. The same count after ClearGrid shows that neither preview
    // left objects behind.
    const int objectsBefore = engine.ObjectCount();

    b._TestLevel = 2;  // served by the row of level 5
    b.TestLevel();
    b._TestLevel = 50;  // above every row: the last one
    b.TestLevel();
    EXPECT_TRUE(log.Contains("Selected data 9 Row 6 Column 6"));
    ASSERT_TRUE(b._ParrentGrid);
    EXPECT_EQ(b._ParrentGrid->Name(), "Grid");
    EXPECT_EQ(b._ParrentGrid->Parent(), &b.GetGameObject());
    // 36 is the second preview alone, 6 x 6. Had the first one stayed, its 4 x 6 tiles would bring
    // the count to 60.
    EXPECT_EQ(b._ParrentGrid->ChildCount(), 36);
    // Tiles are added row by row, so the last index, 5 * 6 + 5 = 35, is the bottom right cell.
    EXPECT_EQ(b._ParrentGrid->Child(35).Name(), "AnimalTileOffline_5_5");
    // A preview must not overwrite the playable board's size: it stays at 2 rows though the
    // preview had 6.
    EXPECT_EQ(b._mapRow, 2);
    EXPECT_EQ(ModelText(), playable);

    b.ClearGrid();
    EXPECT_FALSE(b._ParrentGrid);
    EXPECT_EQ(engine.ObjectCount(), objectsBefore);
    ExpectViewMatchesModel();
}

TEST_F(BoardLayoutTest, LevelPreviewSceneLaysOutTheRowOfItsLevel) {
    GridData table;
    // Two rows of different size, so that a wrong choice shows: level 1 would give 8 tiles, level
    // 100 gives 12 * 8 = 96.
    table.Data = {{1, 2, 4, 1.5f, 50}, {100, 12, 8, 0.86f, 195}};
    RegisterLevelPreviewScene(table, StandInSprite, 100);
    SceneManager::LoadScene(kLevelPreviewScene);
    Step();
    GameManagerOffline* b = GameManagerOffline::Instance();
    ASSERT_NE(b, nullptr);
    // The controller is there to lay out the preview but is disabled, so it does not play the
    // level.
    EXPECT_FALSE(b->Enabled());
    ASSERT_TRUE(b->_ParrentGrid);
    EXPECT_EQ(b->_ParrentGrid->ChildCount(), 96);
    EXPECT_TRUE(log.Contains("Selected data 100 Row 12 Column 8"));
}

TEST_F(BoardLayoutTest, FacesAreTheFirstSpriteWhoseNameContainsTheColourAndState) {
    GameManagerOffline& b = LayOut(2, 2);
    auto named = [](std::string name) {
        auto s = std::make_shared<Sprite>();
        s->name = std::move(name);
        return std::shared_ptr<const Sprite>(s);
    };
    // The order matters here. Tile_Blue_010 stands before Tile_Blue_01 to show that the search
    // takes the first name that contains the text, not the exact one.
    b._ListTileSprite = {named("Tile_Green_01"), named("Tile_Blue_010"), named("Tile_Blue_01"), named("Tile_Blue_02")};
    const struct {
        int colour;
        bool highlighted;
        const char* face;  // null: none
    } cases[] = {
        {1, false, "Tile_Blue_010"},  // listed earlier, and contains the name
        {1, true, "Tile_Blue_02"},
        {2, false, "Tile_Green_01"},
        {2, true, nullptr},
        {7, false, "Tile_Green_01"},  // no format: the empty name matches the first sprite
    };
    AnimalTileOffline& t = Tile(0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.colour) + (c.highlighted ? " highlighted" : ""));
        t.SetTileColor(c.colour);
        // The highlight call comes after the colour because the face depends on both: the resting
        // state looks for _01 and the highlighted one for _02.
        t.SetHightLight(c.highlighted);
        if (c.face) {
            ASSERT_TRUE(t._TileSprite->sprite);
            EXPECT_EQ(t._TileSprite->sprite->name, c.face);
        } else {
            // The case before this one left the green face on the tile, so an empty sprite shows
            // that a failed search clears the old face instead of keeping it.
            EXPECT_FALSE(t._TileSprite->sprite);
        }
    }
}

TEST_F(BoardLayoutTest, SettingTheAnimalAgainLeavesOnePictureOfTheNewAnimal) {
    LayOut(2, 2);
    AnimalTileOffline& t = Tile(1, 1);
    // Two calls in a row with no frame between them: the first animal's picture must be off the
    // tile at once, not at the end of a frame.
    t.SetAnimalIndex(3);
    t.SetAnimalIndex(36);
    int pictures = 0;
    for (int i = 0; i < t.GetGameObject().ChildCount(); ++i) {
        GameObject& child = t.GetGameObject().Child(i);
        // The border is also a child of the tile, so it is skipped; whatever else is found counts
        // as an animal picture.
        if (child.Name() != "Border") {
            ++pictures;
            EXPECT_EQ(child.Name(), "Whale");
        }
    }
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(t.AnimalIndex, 36);
    EXPECT_EQ(t._displayAnimalSprite->GetGameObject().Name(), "Whale");
}

// A shuffle can give a blinking hint tile a new animal half way up its pulse; touching the tile
// later must bring it back to its resting size, not to the pulsed one.
TEST_F(BoardLayoutTest, NewAnimalDuringTheHintPulseKeepsTheRestingScale) {
    LayOut(2, 2);
    AnimalTileOffline& t = Tile(0, 0);
    const float rest = t._BaseScale;
    t.RunAnimationHint();
    StepSeconds(0.1f);
    // Makes sure the tile really is enlarged at this moment. Without that, the checks below would
    // pass even if the resting scale were read from the pulsing tile.
    ASSERT_GT(t.GetTransform().LocalScale().x, rest);
    t.SetAnimalIndex((t.AnimalIndex + 1) % kAnimalCount);
    t.SetHightLight(true);
    // Were the base scale taken again when the animal changes, it would hold the pulsed size, and
    // each later reset would bring the tile back too large.
    EXPECT_EQ(t._BaseScale, rest);
    EXPECT_EQ(t.GetTransform().LocalScale(), Vec3(rest, rest, rest));
}

TEST_F(BoardLayoutTest, AnimalPictureBobsAtRestAndBouncesWhenSelected) {
    LayOut(2, 2);
    AnimalTileOffline& t = Tile(0, 1);
    GameObject& picture = t._displayAnimalSprite->GetGameObject();
    auto* animator = picture.GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    StepSeconds(1.0f);
    // At rest the picture swings around its offset, so after a second its height has moved away
    // from it.
    EXPECT_NE(picture.GetTransform().LocalPosition().y, AnimalTileOffline::kAnimalOffset.y);

    t.SetHightLight(true);
    EXPECT_EQ(animator->CurrentState(), "Select");
    Step(3);
    EXPECT_GT(picture.GetTransform().LocalScale().x, 1.0f);  // the pop at the start
    t.SetHightLight(false);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    // No frame is stepped after the deselection: going back to Idle must itself undo the scale and
    // rotation of the bounce, or the picture would stay tilted or enlarged.
    EXPECT_EQ(picture.GetTransform().LocalScale(), Vec3::One());
    EXPECT_EQ(picture.GetTransform().LocalRotationZ(), 0.0f);
}

// A copy of the board's tree: every reference of the copied controller to an object of the tree
// points at the copy's object, and one to an object outside the tree stays.
TEST_F(BoardLayoutTest, ACopiedControllerPointsEveryReferenceIntoTheCopy) {
    GameObject& root = GameObject::Create("Board");
    root.SetActive(false);  // the copy stays asleep: no second controller wakes in the scene
    GameManagerOffline& original = root.AddComponent<GameManagerOffline>();
    auto child = [&root](const char* name) -> GameObject& { return GameObject::Create(name, &root); };
    original._processManager = &child("Bar").AddComponent<Slider>();
    original._lblScore = &child("Score").AddComponent<Label>();
    original.popups.Set(GameManagerOffline::Popup::TapToStart, &child("TapToStart"));
    original.popups.Set(GameManagerOffline::Popup::ContinueOffer, &child("Continue"));
    original._tilePrefaps = &child("TileTemplate").AddComponent<AnimalTileOffline>();
    original._linePrefaps = &child("Line").AddComponent<SpriteRenderer>();
    original._lineJointTemplate = &child("Joint").AddComponent<SpriteRenderer>();
    original._sparkleTemplate = &child("Sparkle").AddComponent<SpriteRenderer>();
    GameObject& grid = child("Grid");
    // The tiles below hang under Grid, two levels down and inside a nested list, so the copy has
    // to follow references deeper than the root's direct children.
    original._ParrentGrid = &grid;
    original._listAnimalTileOfflines.resize(1);
    for (const char* name : {"Tile_0_0", "Tile_0_1"})
        original._listAnimalTileOfflines[0].push_back(&GameObject::Create(name, &grid).AddComponent<AnimalTileOffline>());
    // The same tile is now referenced from two fields. Both must lead to one copied tile, which is
    // checked near the end.
    original._lastTileSelected = original._listAnimalTileOfflines[0][1];
    GameObject& outside = GameObject::Create("Outside");
    original._lblCurrentLevel = &outside.AddComponent<Label>();

    GameManagerOffline* copy = GameObject::Instantiate(original);
    ASSERT_NE(copy, nullptr);
    GameObject& copied = copy->GetGameObject();
    ASSERT_NE(&copied, &root);
    // Names alone cannot tell the copy from the original, since both trees use the same ones. The
    // helper therefore climbs from the object to its topmost parent and compares that with the
    // copied root. A component is first resolved to the object that owns it.
    auto inCopy = [&copied](const Object* object, const char* name) {
        const auto* component = dynamic_cast<const Component*>(object);
        const GameObject* owner = component ? &component->GetGameObject() : dynamic_cast<const GameObject*>(object);
        // A fatal check inside a lambda leaves only the lambda, so the test goes on to the
        // remaining references.
        ASSERT_NE(owner, nullptr) << name;
        EXPECT_EQ(owner->Name(), name);
        const GameObject* top = owner;
        while (top->Parent()) top = top->Parent();
        EXPECT_EQ(top, &copied) << name << " still points into the original";
    };
    inCopy(copy->_processManager.Get(), "Bar");
    inCopy(copy->_lblScore.Get(), "Score");
    inCopy(copy->_tapToStart().Get(), "TapToStart");
    inCopy(copy->_continuePopup().Get(), "Continue");
    inCopy(copy->_tilePrefaps.Get(), "TileTemplate");
    inCopy(copy->_linePrefaps.Get(), "Line");
    inCopy(copy->_lineJointTemplate.Get(), "Joint");
    inCopy(copy->_sparkleTemplate.Get(), "Sparkle");
    inCopy(copy->_ParrentGrid.Get(), "Grid");
    // The sizes are asserted before indexing, because a copy with an empty list would otherwise be
    // read out of bounds.
    ASSERT_EQ(copy->_listAnimalTileOfflines.size(), 1u);
    ASSERT_EQ(copy->_listAnimalTileOfflines[0].size(), 2u);
    inCopy(copy->_listAnimalTileOfflines[0][0].Get(), "Tile_0_0");
    inCopy(copy->_listAnimalTileOfflines[0][1].Get(), "Tile_0_1");
    EXPECT_EQ(copy->_lastTileSelected, copy->_listAnimalTileOfflines[0][1]);
    // The label hangs outside the copied tree and has no counterpart in it, so the copy and the
    // original share it.
    EXPECT_EQ(copy->_lblCurrentLevel.Get(), original._lblCurrentLevel.Get());
}

}  // namespace
}  // namespace pawpath::test
