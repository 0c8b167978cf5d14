/*
 * Hands vibration lengths from C++ to the browser's navigator.vibrate, asking CanVibrate first so
 * that a missing call or an empty request does nothing.
 */
#include "platform/web/Vibration.h"

#include <emscripten.h>

// EM_ASM's JavaScript names its arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace pawpath::web {

bool CanVibrate() {
    return EM_ASM_INT({ return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0; }) != 0;
}

void Vibrate(int durationMs) {
    if (durationMs <= 0 || !CanVibrate()) return;
    EM_ASM({ navigator.vibrate($0); }, durationMs);
}

void VibratePattern(const std::vector<int>& onOff) {
    if (onOff.empty() || !CanVibrate()) return;
    // $0 is a byte address while HEAP32 is indexed in 4-byte steps, hence the shift: address 4096
    // starts at index 1024.
    EM_ASM(
        {
            const pattern = [];
            for (let i = 0; i < $1; ++i) pattern.push(HEAP32[($0 >> 2) + i]);
            navigator.vibrate(pattern);
        },
        onOff.data(), int(onOff.size()));
}

}  // namespace pawpath::web
