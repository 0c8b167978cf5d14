/*
 * Reads a whole regular file into memory within a size limit and, when asked, a time limit or a
 * stop flag. The path is used once, to open; type and size are then checked on the descriptor, and
 * the contents come in pieces with the limits checked around each. Every returned fault leaves the
 * output empty, and the descriptor closes on each way out.
 */
#include "platform/services/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace pawpath {
namespace {

RegularFileRead Fault(RegularFileRead::Fault fault, std::string error) {
    RegularFileRead r;
    r.fault = fault;
    r.error = std::move(error);
    return r;
}

RegularFileRead TooLarge(std::size_t maxBytes) {
    return Fault(RegularFileRead::Fault::TooLarge, "is larger than the limit of " + std::to_string(maxBytes) + " bytes");
}

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

RegularFileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes,
                                const std::atomic<bool>* stop, double maxSeconds) {
    const auto start = std::chrono::steady_clock::now();
    bytes.clear();
    // O_NONBLOCK: opening a FIFO with no writer, or a device, returns at once.
    Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (in.fd < 0) {
        // Saved at once, because later calls may overwrite errno.
        const int error = errno;
        if (error == ENOENT) return Fault(RegularFileRead::Fault::Missing, "does not exist");
        return Fault(RegularFileRead::Fault::Unreadable, std::string("cannot be read: ") + std::strerror(error));
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so the answer holds for the file being read even if
    // the path is replaced meanwhile.
    if (::fstat(in.fd, &info) != 0)
        return Fault(RegularFileRead::Fault::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return Fault(RegularFileRead::Fault::NotRegular, "is a folder, not a file");
    if (!S_ISREG(info.st_mode)) return Fault(RegularFileRead::Fault::NotRegular, "is not a regular file");
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) return TooLarge(maxBytes);
    // A regular file: reads wait on the disk only, as they should.
    const int flags = ::fcntl(in.fd, F_GETFL);
    if (flags >= 0) ::fcntl(in.fd, F_SETFL, flags & ~O_NONBLOCK);
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char piece[64 * 1024];
    for (;;) {
        // Looked at before each read, the first included; a read already waiting is not cut short.
        if (stop != nullptr && stop->load()) {
            bytes.clear();
            return Fault(RegularFileRead::Fault::Stopped, "reading it was stopped");
        }
        if (maxSeconds > 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > maxSeconds) {
            bytes.clear();
            return Fault(RegularFileRead::Fault::TimedOut, "took longer than its time to read");
        }
        const ssize_t n = ::read(in.fd, piece, sizeof piece);
        if (n == 0) break;
        if (n < 0) {
            // An interrupted read starts over through the stop and time checks.
            if (errno == EINTR) continue;
            const int error = errno;
            bytes.clear();
            return Fault(RegularFileRead::Fault::Unreadable, std::string("cannot be read: ") + std::strerror(error));
        }
        // Catches growth since the size check, before appending: with a limit of 100000 and 65536
        // bytes held, a piece of 34464 fits and one of 34465 is refused.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            bytes.clear();
            return TooLarge(maxBytes);
        }
        bytes.append(piece, static_cast<std::size_t>(n));
    }
    return {};
}

}  // namespace pawpath
