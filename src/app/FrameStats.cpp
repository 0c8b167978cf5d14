#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace pawpath {

namespace {

// Left uninitialised (the browser's library has no make_unique_for_overwrite).
std::unique_ptr<double[]> Untouched(std::size_t count) { return std::unique_ptr<double[]>(new double[count]); }

}  // namespace

FrameStats::FrameStats(std::size_t capacity)
    : capacity_(std::max<std::size_t>(1, capacity)),
      update_(Untouched(capacity_)),
      draw_(Untouched(capacity_)),
      allocations_(Untouched(capacity_)),
      updateCpu_(Untouched(capacity_)),
      drawCpu_(Untouched(capacity_)) {}

void FrameStats::Record(double updateMs, double drawMs, long long allocations) {
    update_[next_] = updateMs;
    draw_[next_] = drawMs;
    // What is not recorded for this frame reads as 0.
    allocations_[next_] = 0;
    updateCpu_[next_] = 0;
    drawCpu_[next_] = 0;
    if (allocations >= 0) {
        counted_ = true;
        allocations_[next_] = double(allocations);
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
    const std::size_t last = (next_ + capacity_ - 1) % capacity_;
    cpuTimed_ = true;
    updateCpu_[last] = updateMs;
    drawCpu_[last] = drawMs;
    updateCpuMax_ = std::max(updateCpuMax_, updateMs);
    drawCpuMax_ = std::max(drawCpuMax_, drawMs);
}

FrameStats::Summary FrameStats::Summarise(const double* samples, double max) const {
    const auto kept = std::size_t(std::min<long long>(frames_, static_cast<long long>(capacity_)));
    if (kept == 0) return {};
    std::vector<double> sorted(samples, samples + kept);
    std::sort(sorted.begin(), sorted.end());
    auto rank = [&](double p) { return sorted[std::size_t(std::ceil(p * double(kept))) - 1]; };
    return {rank(0.50), rank(0.99), max};
}

FrameStats::Summary FrameStats::Update() const { return Summarise(update_.get(), updateMax_); }
FrameStats::Summary FrameStats::Draw() const { return Summarise(draw_.get(), drawMax_); }
FrameStats::Summary FrameStats::Allocations() const { return Summarise(allocations_.get(), allocationsMax_); }
FrameStats::Summary FrameStats::UpdateCpu() const { return Summarise(updateCpu_.get(), updateCpuMax_); }
FrameStats::Summary FrameStats::DrawCpu() const { return Summarise(drawCpu_.get(), drawCpuMax_); }

std::string FrameStats::Line() const {
    const Summary u = Update(), d = Draw();
    char line[256];
    std::snprintf(line, sizeof line,
                  "stats: frames %lld, update p50 %.3f ms p99 %.3f ms max %.3f ms, draw p50 %.3f ms p99 %.3f ms max "
                  "%.3f ms",
                  frames_, u.p50, u.p99, u.max, d.p50, d.p99, d.max);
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
