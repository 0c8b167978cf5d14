#pragma once
// Who calls the frame. On the desktop a plain loop calls it back to back and the game paces
// itself to its target frame rate; in the browser the page's per-frame callback calls it once a
// display frame, so the browser paces it and nothing may block.
#include <functional>

#include "platform/services/InlineFunction.h"

namespace pawpath {

// Calls frame() until it returns false, then done(). On the desktop this returns after done();
// in the browser it returns at once and the page goes on calling frame() (so whatever the two
// functions use must outlive the call).
void RunFrameLoop(std::function<bool()> frame, std::function<void()> done);

// True when the host paces the frames (the browser): the game must not wait out a frame itself.
bool FrameLoopPacedByHost();

// False in the browser, which has no threads: a service that works on a worker thread on the
// desktop does that work after each frame there instead (AfterEachFrame).
bool HostHasThreads();

// Runs a task on the main thread after every frame, for as long as this object lives.
class AfterEachFrame {
public:
    explicit AfterEachFrame(Callback task);
    ~AfterEachFrame();
    AfterEachFrame(const AfterEachFrame&) = delete;
    AfterEachFrame& operator=(const AfterEachFrame&) = delete;

    // The app's frame calls it last: runs every live task once, in the order they were made.
    static void RunAll();

private:
    int id_;
};

}  // namespace pawpath
