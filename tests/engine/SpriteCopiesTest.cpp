/*
 * Tests the short-lived copies of a template sprite that are shown for a given time and then
 * hidden and kept for another use. One test spoils a shown copy, lets its time run out and asks
 * again, expecting the same object to look and rank like a new one. The other gives the template a
 * child, in which case the copy is destroyed and not kept.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteCopies.h"
#include "platform/engine/SpriteRenderer.h"

namespace pawpath::testing {
namespace {

class SpriteCopiesTest : public EngineTest {
protected:
    // The members declared below are already built when this body runs. The look set here differs
    // from plain defaults so that a copy that failed to take it over would show.
    SpriteCopiesTest() {
        prefab.color = {1, 0.5f, 0.25f, 1};
        prefab.sortingOrder = 7;
        prefab.flipX = true;
        star.GetTransform().SetLocalPosition({1, 2, 0});
        star.GetTransform().SetLocalScale({2, 2, 2});
        star.SetActive(false);
    }
    // Gives a component's position in the engine's own walk over its components, or -1 if it is
    // not there. Only comparisons between two positions matter.
    int OrderOf(const Component& c) {
        int at = -1, i = 0;
        engine.ForEachComponent([&](Component& each) {
            if (&each == &c) at = i;
            ++i;
        });
        return at;
    }

    // These members depend on their order: the star needs the board as its parent, and the prefab
    // needs the star.
    GameObject& board = GameObject::Create("Board");
    GameObject& star = GameObject::Create("Star", &board);
    SpriteRenderer& prefab = star.AddComponent<SpriteRenderer>();
    SpriteCopies copies;
};

// A copy used again is what a fresh copy would be: the template's transform and look, counted as
// made now (last in the engine's order, which breaks ties in drawing, and its parent's last
// child), with the references to its earlier use dead.
TEST_F(SpriteCopiesTest, ACopyShownAgainIsAsAFreshCopy) {
    SpriteRenderer* first = copies.Show(prefab, 0.1f);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetGameObject().ActiveSelf());
    EXPECT_EQ(first->GetGameObject().Parent(), &board);
    const Ref<SpriteRenderer> earlier(first);
    // Colour, sorting order, position and rotation are changed on purpose, so the next use has to
    // restore them from the template.
    first->color.a = 0.2f;
    first->sortingOrder = 1;
    first->GetTransform().SetLocalPosition({5, 5, 0});
    first->GetTransform().SetLocalRotationZ(90);
    // Made after the copy, as a sibling with a renderer, so a reused copy that kept its old place
    // would come before it in both orders.
    GameObject& later = GameObject::Create("Later", &board);
    const SpriteRenderer& laterRenderer = later.AddComponent<SpriteRenderer>();
    // Eight default frames of about 1/60 s outlast the 0.1 s the copy is shown.
    Steps(8);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf()) << "hidden once its moment is over";
    EXPECT_EQ(copies.Kept(), 1u);

    SpriteRenderer* again = copies.Show(prefab, 0.1f);
    EXPECT_EQ(again, first) << "the kept copy is used again";
    // The address is the same as before, so a reference must tell the two uses apart by something
    // other than the pointer.
    EXPECT_FALSE(earlier) << "what pointed at its earlier use does not reach it";
    EXPECT_TRUE(again->GetGameObject().ActiveSelf());
    EXPECT_EQ(again->color, prefab.color);
    EXPECT_EQ(again->sortingOrder, 7);
    EXPECT_TRUE(again->flipX);
    const Transform& t = again->GetTransform();
    EXPECT_EQ(t.LocalPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(t.LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_FLOAT_EQ(t.LocalRotationZ(), 0);
    EXPECT_GT(OrderOf(*again), OrderOf(laterRenderer));
    EXPECT_EQ(&board.Child(board.ChildCount() - 1), &again->GetGameObject());
    Steps(1);
    EXPECT_GT(OrderOf(*again), OrderOf(laterRenderer)) << "and so it stays once the engine has tidied its lists";

    // Two at once: a second copy is made while the first is on screen.
    SpriteRenderer* second = copies.Show(prefab, 0.1f);
    // The first copy has had just one frame of its 0.1 s and is still in use, so it cannot be
    // handed out.
    EXPECT_NE(second, again);
    Steps(8);
    EXPECT_EQ(copies.Kept(), 2u);
}

TEST_F(SpriteCopiesTest, ATemplateWithMoreThanItsRendererIsCopiedAndDestroyedAsBefore) {
    // The extra child is what rules out reuse; the copy below carries it too.
    GameObject::Create("Glow", &star);
    SpriteRenderer* copy = copies.Show(prefab, 0.1f);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetGameObject().ChildCount(), 1);
    const Ref<SpriteRenderer> shown(copy);
    Steps(8);
    EXPECT_FALSE(shown);
    EXPECT_EQ(copies.Kept(), 0u);
}

}  // namespace
}  // namespace pawpath::testing
