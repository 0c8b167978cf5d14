#pragma once
// Time per frame, split into update (events and the engine's step) and draw (world, UI and
// immediate-mode drawing), and the heap allocations of each frame where they are counted, for
// --stats. The times are wall-clock; where the main thread's own CPU time can be read, it is
// kept too, since on a busy machine the wall clock also counts the time other processes ran.
// Samples go into a buffer made at start, holding the most recent kCapacity frames, so
// recording never allocates.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

namespace pawpath {

class FrameStats {
public:
    static constexpr std::size_t kCapacity = std::size_t(1) << 16;  // 18 minutes at 60 frames a second

    explicit FrameStats(std::size_t capacity = kCapacity);

    // `allocations` < 0: not counted in this build.
    void Record(double updateMs, double drawMs, long long allocations = -1);
    // The main thread's CPU time of the frame recorded last (call after Record).
    void RecordCpu(double updateMs, double drawMs);
    long long Frames() const { return frames_; }

    struct Summary {
        double p50 = 0;
        double p99 = 0;
        double max = 0;
    };
    // Nearest-rank percentiles over the kept frames; the maximum over every frame.
    Summary Update() const;
    Summary Draw() const;
    Summary Allocations() const;
    Summary UpdateCpu() const;
    Summary DrawCpu() const;
    // Frames that allocated at all, over every frame; -1 when allocations were not counted.
    long long FramesThatAllocated() const { return counted_ ? allocatingFrames_ : -1; }

    // The kept frames one by one, oldest first (allocations -1 when not counted).
    struct Sample {
        double update = 0, draw = 0, updateCpu = 0, drawCpu = 0;
        double allocations = 0;
    };
    std::size_t Kept() const { return std::size_t(std::min<long long>(frames_, static_cast<long long>(capacity_))); }
    Sample KeptFrame(std::size_t i) const;

    // "stats: frames 600, update p50 0.031 ms p99 0.090 ms max 0.210 ms, draw p50 ..., heap allocations
    // per frame p50 0 p99 0 max 812, 3 frames allocated, cpu update p50 ... draw p50 ..."
    std::string Line() const;

private:
    // The kept frames' figures, one column per figure. Its memory is only written as frames
    // come, so what a short run never reaches takes no memory of the process.
    enum Column : std::size_t { kUpdate, kDraw, kAllocations, kUpdateCpu, kDrawCpu, kColumns };
    double* At(Column column) const { return samples_.get() + std::size_t(column) * capacity_; }
    Summary Summarise(Column column, double max) const;

    std::size_t capacity_;
    std::unique_ptr<double[]> samples_;
    std::size_t next_ = 0;
    long long frames_ = 0;
    double updateMax_ = 0;
    double drawMax_ = 0;
    double allocationsMax_ = 0;
    double updateCpuMax_ = 0;
    double drawCpuMax_ = 0;
    bool cpuTimed_ = false;
    long long allocatingFrames_ = 0;
    bool counted_ = false;
};

}  // namespace pawpath
