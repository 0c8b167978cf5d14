// The browser's frame loop: the page calls one frame per display frame (requestAnimationFrame),
// and the game returns to the browser between frames, so nothing may block.
#include "platform/mainloop/FrameLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <utility>

#include "platform/web/Storage.h"

// EM_ASM's JavaScript names its arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace pawpath {
namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<void()> done;
    bool drawnOnce = false;
};

// The one running loop; the browser calls back into it with no context of ours.
std::unique_ptr<Loop> running;

void OneFrame() {
    const double start = emscripten_get_now();
    const bool more = running->frame();
    const double spent = emscripten_get_now() - start;
    // The browser benchmark collects the game's own work per frame when it asks for it.
    EM_ASM(
        {
            if (Module.pawpathFrameTimes) Module.pawpathFrameTimes.push($0);
        },
        spent);
    web::SaveDataFolderAfterWrites();
    if (!running->drawnOnce) {
        running->drawnOnce = true;
        // The page takes its loading screen away and notes the time.
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
    if (more) return;
    emscripten_cancel_main_loop();
    std::unique_ptr<Loop> ended = std::move(running);
    ended->done();
    web::SaveDataFolder();
}

// A hidden page gets no display frames, so the game would stand still: a friend battle would not
// notice its player has gone. While hidden, one frame a second runs on a timer instead (browsers
// let a hidden page's timers run about that often).
constexpr int kHiddenFrameMilliseconds = 1000;

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (!running) return EM_FALSE;
    if (event->hidden) {
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kHiddenFrameMilliseconds);
    } else {
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    }
    // A display frame asked for before the page was hidden will not come while it is: start the
    // loop again on the new timing, which also drops that waiting frame.
    emscripten_pause_main_loop();
    emscripten_resume_main_loop();
    return EM_FALSE;
}

}  // namespace

void RunFrameLoop(std::function<bool()> frame, std::function<void()> done) {
    running = std::make_unique<Loop>(Loop{std::move(frame), std::move(done)});
    // 0 frames a second: the display's own rate. The last argument returns to the caller at once
    // instead of unwinding it, so main's objects are not left half-alive.
    emscripten_set_main_loop(OneFrame, 0, 0);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
    EmscriptenVisibilityChangeEvent now{};
    if (emscripten_get_visibility_status(&now) == EMSCRIPTEN_RESULT_SUCCESS && now.hidden) {
        VisibilityChanged(EMSCRIPTEN_EVENT_VISIBILITYCHANGE, &now, nullptr);
    }
}

bool FrameLoopPacedByHost() { return true; }

bool HostHasThreads() { return false; }

}  // namespace pawpath
