/*
 * Switches off each listed object once, at start; empty references in the list are skipped.
 */
#include "screens/ActiveOnAndroid.h"

namespace pawpath {

void ActiveOnAndroid::RemapRefs(const CloneMap& map) {
    for (auto& object : _listActiveiOS) map.Remap(object);
}

void ActiveOnAndroid::Start() {
    for (auto& object : _listActiveiOS)
        if (object) object->SetActive(false);
}

}  // namespace pawpath
