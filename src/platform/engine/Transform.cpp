/*
 * Converts between an object's local space and the world by walking up the parent chain. Only
 * local values are stored, so each world value is computed anew on every call and follows a moved
 * parent without any update step. The world setters work backwards, storing the local value that
 * gives the requested world value under the present parents.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace pawpath {

const Transform* Transform::ParentTransform() const {
    const GameObject* parent = owner_->Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

// Scale, then rotation, then translation. With scale 2, rotation 90 and position (5, 0), the local
// point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Vec3 Transform::TransformPoint(Vec3 local) const {
    const Vec3 inParent = RotateZ(pawpath::Scale(local, localScale_), localRotationZ_) + localPosition_;
    const Transform* parent = ParentTransform();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse: the outermost parent first, then this object's translation,
// rotation and scale.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* parent = ParentTransform();
    const Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    const Vec3 unrotated = RotateZ(inParent - localPosition_, -localRotationZ_);
    // An axis scaled to zero has no inverse, so its coordinate becomes 0 rather than infinity or
    // NaN.
    auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {divide(unrotated.x, localScale_.x), divide(unrotated.y, localScale_.y), divide(unrotated.z, localScale_.z)};
}

Vec3 Transform::Position() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* parent = ParentTransform();
    localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
}

float Transform::RotationZ() const {
    const Transform* parent = ParentTransform();
    return localRotationZ_ + (parent ? parent->RotationZ() : 0.0f);
}

// Under parents turned by 30 in total, asking for 90 stores 60.
void Transform::SetRotationZ(float degrees) {
    const Transform* parent = ParentTransform();
    localRotationZ_ = degrees - (parent ? parent->RotationZ() : 0.0f);
}

Vec3 Transform::LossyScale() const {
    const Transform* parent = ParentTransform();
    return parent ? pawpath::Scale(parent->LossyScale(), localScale_) : localScale_;
}

// Rotation or a negative scale can make any corner the extreme one, so all four are compared. A
// unit square turned by 45 degrees gives a box about 1.41 wide and high.
Bounds Transform::WorldBox(Vec2 lo, Vec2 hi) const {
    const Vec3 corners[4] = {TransformPoint({lo.x, lo.y, 0}), TransformPoint({hi.x, lo.y, 0}), TransformPoint({lo.x, hi.y, 0}),
                             TransformPoint({hi.x, hi.y, 0})};
    Vec3 mn = corners[0], mx = corners[0];
    for (const Vec3& c : corners) {
        mn = {std::min(mn.x, c.x), std::min(mn.y, c.y), std::min(mn.z, c.z)};
        mx = {std::max(mx.x, c.x), std::max(mx.y, c.y), std::max(mx.z, c.z)};
    }
    return {(mn + mx) * 0.5f, {mx.x - mn.x, mx.y - mn.y, 0}};
}

void Transform::CopyLocal(const Transform& other) {
    localPosition_ = other.localPosition_;
    localScale_ = other.localScale_;
    localRotationZ_ = other.localRotationZ_;
}

}  // namespace pawpath
