#include "screens/CameraMultiResolutionSupport.h"

#include "core/CommonDefine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Log.h"

namespace pawpath {

void CameraMultiResolutionSupport::Start() {
    _camera = GetGameObject().GetComponent<Camera>();
    _deviceScale = CommonDefine::GetDeviceScale();
    if (!_camera) {
        Log::Error("CameraMultiResolutionSupport: no camera on '" + GetGameObject().Name() + "'");
        return;
    }
    if (_deviceScale <= 1.1f) return;
    // Our cameras are all orthographic: a larger half-height keeps the width and shows more
    // above and below.
    _camera->orthographicSize *= _deviceScale;
}

}  // namespace pawpath
