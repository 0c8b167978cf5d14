#pragma once
// Position, scale and rotation about z of a scene object, local to its parent. World values
// compose through the parents: world = parent's world transform applied to the local one.
#include "platform/engine/Math.h"

namespace pawpath {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& Owner() const { return *owner_; }

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position) { localPosition_ = position; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale) { localScale_ = scale; }
    // Degrees, counter-clockwise; not wrapped.
    float LocalRotationZ() const { return localRotationZ_; }
    void SetLocalRotationZ(float degrees) { localRotationZ_ = degrees; }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float RotationZ() const;
    void SetRotationZ(float degrees);
    // Product of the scales down the hierarchy.
    Vec3 LossyScale() const;

    // Local point of this object's space to world, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // The world axis-aligned box around the local rectangle lo..hi (depth 0).
    Bounds WorldBox(Vec2 lo, Vec2 hi) const;

    // Copies the local values of another transform.
    void CopyLocal(const Transform& other);

private:
    const Transform* ParentTransform() const;

    GameObject* owner_;
    Vec3 localPosition_;
    Vec3 localScale_ = Vec3::One();
    float localRotationZ_ = 0;
};

}  // namespace pawpath
