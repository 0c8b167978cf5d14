#pragma once
// `--frame-log FILE`: every frame's figures and the screen it showed, for bench/game/measure.sh,
// which groups frames by screen (a scene, its ending, an ad over it) and looks at each screen's
// frames after its first. The screens are noted into room made at start and the file is written
// at exit, so a logged run allocates in its frames as an unlogged one does.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/FrameStats.h"

namespace pawpath {

class FrameLog {
public:
    explicit FrameLog(std::size_t capacity = FrameStats::kCapacity);

    // What the frame just recorded showed (call once a frame, after FrameStats::Record).
    void Note(std::string_view screen);
    // The screen shown now, by name: "Title", "GameOffline/ending", "GameScene/ad", ...
    static std::string Describe();
    // One line per frame kept by `stats` (the same frames): "frame screen update draw
    // cpu-update cpu-draw allocations". False when the file cannot be written.
    // A first line "# screen-copy-cpu-ms X" when a copy's time was given.
    bool Write(const std::string& path, const FrameStats& stats) const;
    // The CPU time of one opaque copy over the whole screen, measured in the same run: what a
    // frame's draw is compared with.
    void SetScreenCopyMs(double ms) { screenCopyMs_ = ms; }

private:
    std::size_t capacity_;
    std::vector<std::uint16_t> screens_;  // by frame, a ring like the stats'
    std::vector<std::string> names_;
    std::string last_;
    std::uint16_t lastId_ = 0;
    long long noted_ = 0;
    double screenCopyMs_ = -1;
};

}  // namespace pawpath
