#pragma once
// One-coordinate changes of a transform: read the current value, replace one component, write
// it back.
namespace pawpath {

class Transform;

class TransformExtension {
public:
    TransformExtension() = delete;

    static void SetPositionY(Transform& transform, float y);       // world
    static void SetLocalPositionX(Transform& transform, float x);
    static void SetLocalScaleX(Transform& transform, float x);
    static void SetLocalScaleY(Transform& transform, float y);
    static void SetLocalEulerAngleZ(Transform& transform, float degrees);
};

}  // namespace pawpath
