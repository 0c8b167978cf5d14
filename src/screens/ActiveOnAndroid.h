#pragma once
// Hides, at start, the objects that only the other phone platform's build shows.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace pawpath {

class ActiveOnAndroid : public Component {
public:
    std::vector<Ref<GameObject>> _listActiveiOS;

    void RemapRefs(const CloneMap& map) override;

protected:
    void Start() override;
};

}  // namespace pawpath
