#pragma once
// Puts one of the background pictures, chosen at random, on this object's sprite renderer at start.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"

namespace pawpath {

class BgManager : public Component {
public:
    std::vector<std::shared_ptr<const Sprite>> _ListBg;

protected:
    void Start() override;
};

}  // namespace pawpath
