#pragma once
// On the main camera: on a screen taller than the 750 x 1334 design, widens the view upwards and
// downwards so the visible width stays that of the design. Acts once, at start.
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace pawpath {

class CameraMultiResolutionSupport : public Component {
public:
    Ref<Camera> _camera;       // taken from this object at start
    float _deviceScale = 1;    // measured at start

protected:
    void Start() override;
};

}  // namespace pawpath
