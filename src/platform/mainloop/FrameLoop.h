#pragma once
// Who calls the frame. On the desktop a plain loop calls it back to back and the game paces
// itself to its target frame rate; in the browser the page's per-frame callback calls it once a
// display frame, so the browser paces it and nothing may block.
#include <functional>

namespace pawpath {

// Calls frame() until it returns false, then done(). On the desktop this returns after done();
// in the browser it returns at once and the page goes on calling frame() (so whatever the two
// functions use must outlive the call).
void RunFrameLoop(std::function<bool()> frame, std::function<void()> done);

// True when the host paces the frames (the browser): the game must not wait out a frame itself.
bool FrameLoopPacedByHost();

}  // namespace pawpath
