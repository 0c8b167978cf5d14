#pragma once
// The analytics file: JSON lines appended in batches, each batch on disk (fdatasync) before the
// next, rotated to "<name>.1.jsonl" when it would pass its size limit, so the two files together
// never hold much more than twice the limit. A line torn by a kill in the middle of a batch is cut
// off when the file is opened again, so new lines never join it.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace pawpath {

class AnalyticsFile {
public:
    AnalyticsFile(std::filesystem::path file, std::size_t maxBytes);
    ~AnalyticsFile();
    AnalyticsFile(const AnalyticsFile&) = delete;
    AnalyticsFile& operator=(const AnalyticsFile&) = delete;

    // Opens (creating) the file; false with `error` naming the file and the reason.
    bool Open(std::string& error);
    bool IsOpen() const { return fd_ >= 0; }
    // Whole lines, each ending in '\n'. Opens the file first when needed.
    bool Append(std::string_view lines, std::string& error);

    const std::filesystem::path& Path() const { return file_; }
    // "analytics.jsonl" → "analytics.1.jsonl".
    static std::filesystem::path RotatedPath(const std::filesystem::path& file);

private:
    bool Rotate(std::string& error);
    void Close();

    std::filesystem::path file_;
    std::filesystem::path rotated_;  // worked out once: rotating allocates nothing
    std::filesystem::path folder_;
    std::size_t maxBytes_;
    std::size_t size_ = 0;
    int fd_ = -1;
};

}  // namespace pawpath
