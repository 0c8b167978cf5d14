/*
 * Desktop side of the loop: the calling thread stays inside until frame() returns false.
 */
#include "platform/mainloop/FrameLoop.h"

namespace pawpath {

void RunFrameLoop(std::function<bool()> frame, std::function<void()> done) {
    while (frame()) {
    }
    done();
}

bool FrameLoopPacedByHost() { return false; }

bool HostHasThreads() { return true; }

}  // namespace pawpath
