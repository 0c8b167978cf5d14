#pragma once
// What the board controller needs of the pause popup: a way to put it on screen. The popup lives
// in the screens layer and resumes the board itself (GameManagerOffline::Resume).
//
// The implementer is an engine component; LifeToken answers with that component's own token, so
// the board can hold the popup as Ref<IPauseScreen>.
#include <memory>

namespace pawpath {

class IPauseScreen {
public:
    virtual ~IPauseScreen() = default;

    // Makes the popup's object visible.
    virtual void Show() = 0;

    virtual std::weak_ptr<const bool> LifeToken() const = 0;
};

}  // namespace pawpath
