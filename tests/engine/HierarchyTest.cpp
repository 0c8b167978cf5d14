/*
 * Checks the object tree: how transforms combine through parents, how hiding and reparenting act
 * on children, and how objects are copied, built from registered resources and found by type. The
 * fixture supplies a fresh engine for each test. No frames are stepped here, so what the tests see
 * happens within the calls themselves. Log captures are opened just before the call expected to
 * complain.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/Prefabs.h"
#include "platform/services/Log.h"

namespace pawpath::testing {
namespace {

using Hierarchy = EngineTest;

// Compares with a tolerance because rotation brings rounding: in floats the cosine of 90 degrees
// does not come out as exactly 0.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(Hierarchy, WorldTransformComposesThroughParents) {
    GameObject& parent = GameObject::Create("parent");
    parent.GetTransform().SetLocalPosition({10, 0, 1});
    parent.GetTransform().SetLocalScale({2, 3, 1});
    parent.GetTransform().SetLocalRotationZ(90);
    GameObject& child = GameObject::Create("child", &parent);
    child.GetTransform().SetLocalPosition({1, 1, 0});
    // Scaled to (2, 3), turned a quarter counter-clockwise to (-3, 2), moved by the parent.
    ExpectNear(child.GetTransform().Position(), {7, 2, 1});
    EXPECT_FLOAT_EQ(child.GetTransform().RotationZ(), 90);
    ExpectNear(child.GetTransform().LossyScale(), {2, 3, 1});
    // A world position has to be taken back through the parent: (4, 4) less (10, 0) is (-6, 4),
    // turned back a quarter it is (4, 6), and divided by the scale (2, 3) the local position is
    // (2, 2).
    child.GetTransform().SetPosition({4, 4, 1});
    ExpectNear(child.GetTransform().Position(), {4, 4, 1});

    // With no parent left, local values must take over what the parent gave: the child's own scale
    // goes from 1 to (2, 3, 1) and its rotation from 0 to 90.
    child.SetParent(nullptr);  // keeps the world placement
    ExpectNear(child.GetTransform().LocalPosition(), {4, 4, 1});
    EXPECT_NEAR(child.GetTransform().LocalRotationZ(), 90, 1e-4f);
    ExpectNear(child.GetTransform().LocalScale(), {2, 3, 1});
}

TEST_F(Hierarchy, HidingAParentHidesTheTreeButKeepsChildrenFlags) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent);
    child.AddComponent<Recorder>(j);
    parent.SetActive(false);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(GameObject::Find("child"), nullptr);
    parent.SetActive(true);
    // Awake and OnEnable come as soon as the component is added to an active object. Showing the
    // tree again repeats OnEnable but not Awake, and Start is absent because no frame ran.
    EXPECT_EQ(j, (Journal{"Awake", "OnEnable", "OnDisable", "OnEnable"}));
    EXPECT_EQ(GameObject::Find("child"), &child);
}

TEST_F(Hierarchy, RefusesToMakeAnObjectItsOwnAncestor) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b", &a);
    Log::Capture log;
    // Accepting this would close a loop, and a walk up the parents would never end. The call
    // leaves both links as they were and logs one line.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// A tile-like component that points at its own border child and at a shared board object.
class Tile : public Component {
public:
    Ref<GameObject> border;
    Ref<GameObject> board;
    int animal = 0;
    bool borderSetInAwake = false;

    // Lets a copy swap references that point into the source tree for their counterparts in the
    // new tree. A reference field not passed to the map here would keep pointing at the template's
    // object.
    void RemapRefs(const CloneMap& map) override {
        map.Remap(border);
        map.Remap(board);
    }

protected:
    // Records whether the border already belonged to this object when Awake ran, which on a copy
    // shows that remapping came first.
    void Awake() override { borderSetInAwake = border && border->Parent() == &GetGameObject(); }
};

TEST_F(Hierarchy, CopyIsDeepAndPointsInternalReferencesAtTheCopies) {
    GameObject& board = GameObject::Create("board");
    GameObject& templ = GameObject::Create("tile", &board);
    GameObject& border = GameObject::Create("border", &templ);
    border.SetActive(false);
    templ.GetTransform().SetLocalPosition({1, 2, 0});
    // The template is active here, so its Awake runs before border is set and the flag stays
    // false. A true flag on the copy therefore comes from the copy's own Awake.
    Tile& tile = templ.AddComponent<Tile>();
    tile.border = &border;
    tile.board = &board;
    tile.animal = 5;
    templ.SetActive(false);

    Tile* copy = GameObject::Instantiate(tile, templ.Parent());
    ASSERT_NE(copy, nullptr);
    GameObject& copied = copy->GetGameObject();
    EXPECT_NE(&copied, &templ);
    EXPECT_EQ(copied.Parent(), &board);
    EXPECT_EQ(copied.Name(), "tile");
    EXPECT_FALSE(copied.ActiveSelf()) << "a copy keeps the template's flags";
    EXPECT_EQ(copied.GetTransform().LocalPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(copy->animal, 5);
    ASSERT_EQ(copied.ChildCount(), 1);
    EXPECT_EQ(copy->border.Get(), &copied.Child(0)) << "reference inside the tree goes to the copy";
    EXPECT_FALSE(copied.Child(0).ActiveSelf());
    EXPECT_EQ(copy->board.Get(), &board) << "reference outside the tree stays";
    EXPECT_EQ(tile.border.Get(), &border);

    copied.SetActive(true);
    EXPECT_TRUE(copy->borderSetInAwake);
    // Counting hidden objects gives the template and the copy; without them just the copy is left,
    // as the template is still inactive.
    EXPECT_EQ(CountObjectsOfType<Tile>(true), 2);
    EXPECT_EQ(CountObjectsOfType<Tile>(), 1);
}

// Holds something that cannot be copied.
class Unique : public Component {
public:
    // A unique_ptr member removes the implicit copy constructor, which makes the whole component
    // impossible to copy.
    std::unique_ptr<int> value = std::make_unique<int>(1);
};

TEST_F(Hierarchy, ComponentThatCannotBeCopiedIsLeftOutOfTheCopyWithAnError) {
    GameObject& templ = GameObject::Create("tile");
    templ.AddComponent<Unique>();
    // Added after Unique to show that the failed component does not stop the ones behind it from
    // being copied.
    templ.AddComponent<Tile>().animal = 3;
    Log::Capture log;
    GameObject& copy = GameObject::Instantiate(templ);
    EXPECT_EQ(copy.GetComponent<Unique>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Tile>()->animal, 3);
    EXPECT_TRUE(log.ContainsError("Unique on \"tile\" cannot be copied; the copy goes without it"));
}

TEST_F(Hierarchy, ResourcesAreBuiltByPathAndAMissingOneIsAnError) {
    engine.Prefabs().Register("Animals/Bat", [](GameObject& root) {
        GameObject::Create("wing", &root);
        root.AddComponent<Tile>().animal = 0;
    });
    GameObject& parent = GameObject::Create("tile");
    GameObject* bat = GameObject::Instantiate("Animals/Bat", &parent);
    ASSERT_NE(bat, nullptr);
    // The object is named after the last part of the path, so "Animals/Bat" gives "Bat".
    EXPECT_EQ(bat->Name(), "Bat");
    EXPECT_EQ(bat->Parent(), &parent);
    EXPECT_NE(bat->FindChild("wing"), nullptr);
    EXPECT_EQ(parent.GetComponentInChildren<Tile>(), bat->GetComponent<Tile>());

    Log::Capture log;
    EXPECT_EQ(GameObject::Instantiate("Animals/Nope", &parent), nullptr);
    EXPECT_TRUE(log.ContainsError("Resource \"Animals/Nope\" not found"));
}

TEST_F(Hierarchy, FindsLiveObjectsByComponentType) {
    GameObject& a = GameObject::Create("a");
    a.AddComponent<Tile>().animal = 1;
    GameObject& b = GameObject::Create("b");
    b.AddComponent<Tile>().animal = 2;
    b.SetActive(false);
    EXPECT_EQ(FindObjectOfType<Tile>()->animal, 1);
    EXPECT_EQ(FindObjectsOfType<Tile>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Tile>(true).size(), 2u);
    // Takes effect at once, without a frame. Only the hidden b remains, so the plain search finds
    // nothing and the one that includes inactive objects finds 2.
    GameObject::DestroyImmediate(&a);
    EXPECT_EQ(FindObjectOfType<Tile>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Tile>(true)->animal, 2);
    EXPECT_EQ(b.Describe(), "b (GameObject)");
}

}  // namespace
}  // namespace pawpath::testing
