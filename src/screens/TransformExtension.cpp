#include "screens/TransformExtension.h"

#include "platform/engine/Transform.h"

namespace pawpath {

void TransformExtension::SetPositionY(Transform& transform, float y) {
    Vec3 p = transform.Position();
    p.y = y;
    transform.SetPosition(p);
}

void TransformExtension::SetLocalPositionX(Transform& transform, float x) {
    Vec3 p = transform.LocalPosition();
    p.x = x;
    transform.SetLocalPosition(p);
}

void TransformExtension::SetLocalScaleX(Transform& transform, float x) {
    Vec3 s = transform.LocalScale();
    s.x = x;
    transform.SetLocalScale(s);
}

void TransformExtension::SetLocalScaleY(Transform& transform, float y) {
    Vec3 s = transform.LocalScale();
    s.y = y;
    transform.SetLocalScale(s);
}

void TransformExtension::SetLocalEulerAngleZ(Transform& transform, float degrees) {
    transform.SetLocalRotationZ(degrees);  // our transforms turn about z only
}

}  // namespace pawpath
