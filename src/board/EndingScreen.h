#pragma once
// What the board controller needs of the ending overlay. The overlay lives in the screens layer,
// above the board, so the board knows it only through this interface.
//
// The implementer is an engine component; LifeToken answers with that component's own token, so
// the board can hold the screen as Ref<IEndingScreen> and find it gone once it is destroyed.
#include <memory>

namespace pawpath {

class IEndingScreen {
public:
    virtual ~IEndingScreen() = default;

    // `clearedLevel` was cleared (the saved level already holds the next one, or the same one
    // at the top of the range, where the level stays).
    virtual void ShowClearContent(int clearedLevel) = 0;
    // The attempt is over: the score of the run and the level that was played.
    virtual void ShowGameOverContent(int score, int level) = 0;

    virtual std::weak_ptr<const bool> LifeToken() const = 0;
};

}  // namespace pawpath
