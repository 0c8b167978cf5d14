/*
 * Notes which screen each frame showed and writes those names beside the frame's timings. Describe
 * builds a name from the active scene and what is shown over it; Note turns a name into a small id
 * and puts it in a ring; Write pairs that ring with the one in FrameStats. The pairing counts back
 * from the newest frame, so it holds only if Note runs once for each recorded frame.
 */
#include "app/FrameLog.h"

#include <cstdio>
#include <memory>

#include "battle/EndingManger.h"
#include "platform/adsdk/AdOverlay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "screens/EndingManagerOffline.h"

namespace pawpath {
namespace {

bool Shown(const GameObject* object) { return object && object->ActiveInHierarchy(); }

}  // namespace

FrameLog::FrameLog(std::size_t capacity) : capacity_(std::max<std::size_t>(1, capacity)) {
    screens_.resize(capacity_);
    names_.reserve(64);
}

// Suffixes add up in a fixed order, so a result screen under an ad gives "GameScene/result/ad";
// each distinct combination counts as a screen of its own.
std::string FrameLog::Describe() {
    std::string name = SceneManager::ActiveSceneName();
    if (name.empty()) name = "-";
    if (const auto* ending = FindObjectOfType<EndingManagerOffline>()) {
        if (Shown(ending->_clearContent.Get()) || Shown(ending->_gameOverContent.Get())) name += "/ending";
    }
    if (const auto* result = FindObjectOfType<EndingManger>(); result && Shown(result->_content.Get())) {
        name += "/result";
    }
    if (AdOverlay::AnyOnScreen()) name += "/ad";
    return name;
}

void FrameLog::Note(std::string_view screen) {
    // The test for the first note matters when that name is empty: it would equal the initial
    // last_, and names_ would get no entry for id 0.
    if (noted_ == 0 || screen != last_) {
        last_ = screen;
        std::size_t id = 0;
        while (id < names_.size() && names_[id] != screen) ++id;
        if (id == names_.size()) names_.emplace_back(screen);
        lastId_ = std::uint16_t(id);
    }
    screens_[std::size_t(noted_ % static_cast<long long>(capacity_))] = lastId_;
    ++noted_;
}

bool FrameLog::Write(const std::string& path, const FrameStats& stats) const {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "w"), &std::fclose);
    if (!file) return false;
    if (screenCopyMs_ >= 0) std::fprintf(file.get(), "# screen-copy-cpu-ms %.4f\n", screenCopyMs_);
    const std::size_t kept = std::min(stats.Kept(), std::size_t(std::min<long long>(noted_, static_cast<long long>(capacity_))));
    const long long first = stats.Frames() - static_cast<long long>(kept);
    // With capacity 4 and 10 frames in both, kept is 4 and firstNoted is 6, so the slots read are
    // 2, 3, 0, 1.
    const long long firstNoted = noted_ - static_cast<long long>(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        const FrameStats::Sample s = stats.KeptFrame(stats.Kept() - kept + i);
        const std::uint16_t id = screens_[std::size_t((firstNoted + static_cast<long long>(i)) % static_cast<long long>(capacity_))];
        std::fprintf(file.get(), "%lld %s %.4f %.4f %.4f %.4f %.0f\n", first + static_cast<long long>(i),
                     names_[id].c_str(), s.update, s.draw, s.updateCpu, s.drawCpu, s.allocations);
    }
    // Flushed here because the deleter's fclose result is discarded, and a failure to write out
    // buffered lines would go unnoticed.
    return std::fflush(file.get()) == 0;
}

}  // namespace pawpath
