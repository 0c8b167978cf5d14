/*
 * Keeps per-frame figures in a ring of columns and turns them into percentiles and a text line.
 * Record fills one slot in every column and moves on; RecordCpu then goes back to that slot, so it
 * has to follow its Record. Percentiles come from the frames still in the ring, while maxima and
 * the count of allocating frames are running values that outlive overwritten slots.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace pawpath {

// The array is left uninitialised, so nothing may read a slot before Record has written it.
// capacity_ must stay declared ahead of samples_, whose size depends on it.
FrameStats::FrameStats(std::size_t capacity)
    : capacity_(std::max<std::size_t>(1, capacity)), samples_(new double[kColumns * capacity_]) {}

void FrameStats::Record(double updateMs, double drawMs, long long allocations) {
    At(kUpdate)[next_] = updateMs;
    At(kDraw)[next_] = drawMs;
    At(kAllocations)[next_] = 0;
    // Clears what an earlier lap left in the slot, in case no RecordCpu follows for this frame.
    At(kUpdateCpu)[next_] = 0;
    At(kDrawCpu)[next_] = 0;
    if (allocations >= 0) {
        counted_ = true;
        At(kAllocations)[next_] = double(allocations);
        allocationsMax_ = std::max(allocationsMax_, double(allocations));
        if (allocations > 0) ++allocatingFrames_;
    }
    next_ = (next_ + 1) % capacity_;
    ++frames_;
    updateMax_ = std::max(updateMax_, updateMs);
    drawMax_ = std::max(drawMax_, drawMs);
}

void FrameStats::RecordCpu(double updateMs, double drawMs) {
    if (frames_ == 0) return;
    // Adding capacity_ first keeps the unsigned subtraction from wrapping: with capacity 4 and
    // next_ 0, this gives slot 3.
    const std::size_t last = (next_ + capacity_ - 1) % capacity_;
    cpuTimed_ = true;
    At(kUpdateCpu)[last] = updateMs;
    At(kDrawCpu)[last] = drawMs;
    updateCpuMax_ = std::max(updateCpuMax_, updateMs);
    drawCpuMax_ = std::max(drawCpuMax_, drawMs);
}

FrameStats::Summary FrameStats::Summarise(Column column, double max) const {
    const auto kept = std::size_t(std::min<long long>(frames_, static_cast<long long>(capacity_)));
    if (kept == 0) return {};
    const double* samples = At(column);
    // Slots fill from 0, so the first `kept` ones are exactly the kept frames; their rotated order
    // doesn't matter once sorted. Sorting a copy leaves the ring's order intact for KeptFrame.
    std::vector<double> sorted(samples, samples + kept);
    std::sort(sorted.begin(), sorted.end());
    // For 10 frames, p50 takes index 4 and p99 takes ceil(9.9) - 1 = 9. With at least one frame
    // the ceiling is 1 or more, so the index can't go below 0.
    auto rank = [&](double p) { return sorted[std::size_t(std::ceil(p * double(kept))) - 1]; };
    return {rank(0.50), rank(0.99), max};
}

// Requires i < Kept(). With capacity 4 after 6 frames, next_ is 2, so i = 0 reads slot 2 and i = 3
// reads slot 1, the newest.
FrameStats::Sample FrameStats::KeptFrame(std::size_t i) const {
    // Once the ring is full, the oldest kept frame is the one written next.
    const std::size_t at = (frames_ > static_cast<long long>(capacity_) ? next_ + i : i) % capacity_;
    return {At(kUpdate)[at], At(kDraw)[at], At(kUpdateCpu)[at], At(kDrawCpu)[at],
            counted_ ? At(kAllocations)[at] : -1};
}

FrameStats::Summary FrameStats::Update() const { return Summarise(kUpdate, updateMax_); }
FrameStats::Summary FrameStats::Draw() const { return Summarise(kDraw, drawMax_); }
FrameStats::Summary FrameStats::Allocations() const { return Summarise(kAllocations, allocationsMax_); }
FrameStats::Summary FrameStats::UpdateCpu() const { return Summarise(kUpdateCpu, updateCpuMax_); }
FrameStats::Summary FrameStats::DrawCpu() const { return Summarise(kDrawCpu, drawCpuMax_); }

std::string FrameStats::Line() const {
    const Summary u = Update(), d = Draw();
    char line[256];
    std::snprintf(line, sizeof line,
                  "stats: frames %lld, update p50 %.3f ms p99 %.3f ms max %.3f ms, draw p50 %.3f ms p99 %.3f ms max "
                  "%.3f ms",
                  frames_, u.p50, u.p99, u.max, d.p50, d.p99, d.max);
    // Copied out before the buffer is reused for the optional parts below.
    std::string out = line;
    if (counted_) {
        const Summary a = Allocations();
        std::snprintf(line, sizeof line, ", heap allocations per frame p50 %.0f p99 %.0f max %.0f, %lld frames allocated",
                      a.p50, a.p99, a.max, allocatingFrames_);
        out += line;
    }
    if (cpuTimed_) {
        const Summary cu = UpdateCpu(), cd = DrawCpu();
        std::snprintf(line, sizeof line,
                      ", cpu update p50 %.3f ms p99 %.3f ms max %.3f ms, draw p50 %.3f ms p99 %.3f ms max %.3f ms", cu.p50,
                      cu.p99, cu.max, cd.p50, cd.p99, cd.max);
        out += line;
    }
    return out;
}

}  // namespace pawpath
