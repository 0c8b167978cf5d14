#pragma once
// CPU time per frame, split into update (events and the engine's step) and draw (world, UI and
// immediate-mode drawing), for --stats. Samples go into a buffer made at start, holding the
// most recent kCapacity frames, so recording never allocates.
#include <cstddef>
#include <string>
#include <vector>

namespace pawpath {

class FrameStats {
public:
    static constexpr std::size_t kCapacity = std::size_t(1) << 16;  // 18 minutes at 60 frames a second

    explicit FrameStats(std::size_t capacity = kCapacity);

    void Record(double updateMs, double drawMs);
    long long Frames() const { return frames_; }

    struct Summary {
        double p50 = 0;
        double p99 = 0;
        double max = 0;
    };
    // Nearest-rank percentiles over the kept frames; the maximum over every frame.
    Summary Update() const;
    Summary Draw() const;

    // "stats: frames 600, update p50 0.031 ms p99 0.090 ms max 0.210 ms, draw p50 ..."
    std::string Line() const;

private:
    Summary Summarise(const std::vector<double>& samples, double max) const;

    std::vector<double> update_;
    std::vector<double> draw_;
    std::size_t next_ = 0;
    long long frames_ = 0;
    double updateMax_ = 0;
    double drawMax_ = 0;
};

}  // namespace pawpath
