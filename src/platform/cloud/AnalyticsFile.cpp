/*
 * Keeps a log of whole lines on disk across interrupted runs and failed writes. Append drives it
 * all: it opens the file when needed, rotates when the batch would not fit, writes, then syncs.
 * After a failed write or sync it closes the file, so the next Append goes through Open, which
 * trims a half line and measures the size again. The rotation test relies on that running size.
 */
#include "platform/cloud/AnalyticsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/services/Log.h"

namespace pawpath {
namespace {

// Reads errno, so it must run straight after the failing call, before a close can overwrite it.
std::string Reason(const std::filesystem::path& file, const char* what) {
    return "Analytics file " + file.string() + ": " + what + ": " + std::strerror(errno);
}

// The offset just after the last '\n' of the file (0 when there is none).
off_t EndOfLastLine(int fd, off_t size) {
    std::vector<char> chunk(4096);
    // Reads backwards in chunks. With 10000 bytes it scans 5904 to 9999 first, then 1808 to 5903,
    // then 0 to 1807; a newline at index 2 of the first chunk gives 5907.
    off_t end = size;
    while (end > 0) {
        const off_t start = end > static_cast<off_t>(chunk.size()) ? end - static_cast<off_t>(chunk.size()) : 0;
        const ssize_t n = pread(fd, chunk.data(), static_cast<std::size_t>(end - start), start);
        if (n <= 0) return size;  // unreadable: leave it as it is
        for (ssize_t i = n - 1; i >= 0; --i)
            if (chunk[static_cast<std::size_t>(i)] == '\n') return start + i + 1;
        end = start;
    }
    return 0;
}

// A new or renamed entry is sure to last through a power cut only once its folder is synced. This
// is best effort: failures go unreported.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

AnalyticsFile::AnalyticsFile(std::filesystem::path file, std::size_t maxBytes)
    : file_(std::move(file)), rotated_(RotatedPath(file_)), folder_(file_.parent_path()), maxBytes_(maxBytes) {}

AnalyticsFile::~AnalyticsFile() { Close(); }

std::filesystem::path AnalyticsFile::RotatedPath(const std::filesystem::path& file) {
    std::filesystem::path rotated = file;
    rotated.replace_filename(file.stem().string() + ".1" + file.extension().string());
    return rotated;
}

void AnalyticsFile::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

bool AnalyticsFile::Open(std::string& error) {
    Close();
    const int fd = open(file_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason(file_, "cannot open");
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        error = Reason(file_, "cannot read its size");
        close(fd);
        return false;
    }
    off_t size = st.st_size;
    // Pipes and devices have no tail to trim.
    if (size > 0 && S_ISREG(st.st_mode)) {
        const off_t whole = EndOfLastLine(fd, size);
        if (whole < size && ftruncate(fd, whole) == 0) {
            Log::Info("Analytics file " + file_.string() + ": cut a torn last line of " +
                      std::to_string(size - whole) + " bytes left by an interrupted run");
            size = whole;
        }
    }
    fd_ = fd;
    size_ = static_cast<std::size_t>(size);
    return true;
}

bool AnalyticsFile::Rotate(std::string& error) {
    if (fdatasync(fd_) != 0 && errno != EINVAL) {
        error = Reason(file_, "cannot sync");
        return false;
    }
    Close();
    std::error_code ec;
    // Replaces the previous rotated file, so the oldest lines are dropped here.
    std::filesystem::rename(file_, rotated_, ec);
    if (ec) {
        error = "Analytics file " + file_.string() + ": cannot rotate: " + ec.message();
        return false;  // the next batch opens the file and tries again
    }
    SyncFolder(folder_);
    return Open(error);
}

bool AnalyticsFile::Append(std::string_view lines, std::string& error) {
    if (lines.empty()) return true;
    if (fd_ < 0 && !Open(error)) return false;
    // With a limit of 1000 and 900 bytes held, a batch of 100 still fits and one of 200 rotates.
    // An empty file never rotates, so a batch above the limit is written whole.
    if (size_ > 0 && size_ + lines.size() > maxBytes_ && !Rotate(error)) return false;
    // Also true straight after a rotation, when the file is new again.
    const bool created = size_ == 0;
    std::size_t done = 0;
    while (done < lines.size()) {
        const ssize_t n = write(fd_, lines.data() + done, lines.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Reason(file_, "cannot write");
            // What went out of a failed batch may end mid-line: the next open cuts it off.
            size_ += done;
            Close();
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    size_ += done;
    // EINVAL: a special file (a pipe, /dev/null) that cannot be synced, which is not a failure.
    if (fdatasync(fd_) != 0 && errno != EINVAL) {
        error = Reason(file_, "cannot sync");
        Close();
        return false;
    }
    if (created) SyncFolder(folder_);
    return true;
}

}  // namespace pawpath
