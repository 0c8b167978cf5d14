/*
 * Runs the TransformExtension setters on real transforms inside a live Engine. One test drives the
 * local setters from a table, each on a fresh object given the same start values, and compares
 * position, scale and rotation afterwards. The other puts a child under a moved and scaled parent
 * to tell world space from local space.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "screens/TransformExtension.h"

namespace pawpath::testing {
namespace {

struct OneCoordinateCase {
    const char* name;
    std::function<void(Transform&)> change;
    Vec3 localPosition;
    Vec3 localScale;
    float localRotationZ;
};

TEST(TransformExtension, ChangesOneCoordinateAndKeepsTheRest) {
    // The start values 1 to 6 and 30 all differ, and the new values 9 and -15 match none of them,
    // so a setter that writes the wrong coordinate changes an expectation.
    const OneCoordinateCase cases[] = {
        {"SetLocalPositionX", [](Transform& t) { TransformExtension::SetLocalPositionX(t, 9); }, {9, 2, 3}, {4, 5, 6}, 30},
        {"SetLocalScaleX", [](Transform& t) { TransformExtension::SetLocalScaleX(t, 9); }, {1, 2, 3}, {9, 5, 6}, 30},
        {"SetLocalScaleY", [](Transform& t) { TransformExtension::SetLocalScaleY(t, 9); }, {1, 2, 3}, {4, 9, 6}, 30},
        {"SetLocalEulerAngleZ", [](Transform& t) { TransformExtension::SetLocalEulerAngleZ(t, -15); }, {1, 2, 3},
         {4, 5, 6}, -15},
    };
    Engine engine;
    for (const auto& c : cases) {
        GameObject& object = GameObject::Create(c.name);
        Transform& t = object.GetTransform();
        t.SetLocalPosition({1, 2, 3});
        t.SetLocalScale({4, 5, 6});
        t.SetLocalRotationZ(30);
        c.change(t);
        EXPECT_EQ(t.LocalPosition(), c.localPosition) << c.name;
        EXPECT_EQ(t.LocalScale(), c.localScale) << c.name;
        EXPECT_FLOAT_EQ(t.LocalRotationZ(), c.localRotationZ) << c.name;
    }
}

TEST(TransformExtension, SetPositionYIsInWorldSpace) {
    Engine engine;
    GameObject& parent = GameObject::Create("parent");
    parent.GetTransform().SetLocalPosition({10, 100, 0});
    parent.GetTransform().SetLocalScale({2, 2, 1});
    GameObject& child = GameObject::Create("child", &parent);
    child.GetTransform().SetLocalPosition({1, 1, 0});
    TransformExtension::SetPositionY(child.GetTransform(), 50);
    EXPECT_FLOAT_EQ(child.GetTransform().Position().y, 50);
    EXPECT_FLOAT_EQ(child.GetTransform().Position().x, 12);
    // The parent sits at y 100 with scale 2, so world 50 is local (50 - 100) / 2 = -25; x stays 10
    // + 1 * 2 = 12.
    EXPECT_FLOAT_EQ(child.GetTransform().LocalPosition().y, -25);
}

}  // namespace
}  // namespace pawpath::testing
