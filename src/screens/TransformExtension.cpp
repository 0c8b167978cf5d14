/*
 * Changes one coordinate of a transform by fetching the whole vector, swapping one component in a
 * copy and setting the result, so the other two keep their values. The z angle is set directly,
 * with no read first.
 */
#include "screens/TransformExtension.h"

#include "platform/engine/Transform.h"

namespace pawpath {
namespace {

// The vector with one component replaced.
Vec3 With(Vec3 v, float Vec3::*component, float value) {
    // v is the function's own copy: {1, 2, 3} with &Vec3::y and 9 returns {1, 9, 3}.
    v.*component = value;
    return v;
}

}  // namespace

void TransformExtension::SetPositionY(Transform& transform, float y) {
    transform.SetPosition(With(transform.Position(), &Vec3::y, y));
}

void TransformExtension::SetLocalPositionX(Transform& transform, float x) {
    transform.SetLocalPosition(With(transform.LocalPosition(), &Vec3::x, x));
}

void TransformExtension::SetLocalScaleX(Transform& transform, float x) {
    transform.SetLocalScale(With(transform.LocalScale(), &Vec3::x, x));
}

void TransformExtension::SetLocalScaleY(Transform& transform, float y) {
    transform.SetLocalScale(With(transform.LocalScale(), &Vec3::y, y));
}

void TransformExtension::SetLocalEulerAngleZ(Transform& transform, float degrees) {
    transform.SetLocalRotationZ(degrees);  // our transforms turn about z only
}

}  // namespace pawpath
