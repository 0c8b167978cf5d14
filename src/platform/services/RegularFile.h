#pragma once
// Reading a whole file the game was given (a settings file, a data file, a picture): only a
// regular file of at most maxBytes is read. The file is opened without waiting, so a FIFO or a
// device that never answers is refused at once instead of holding the game; the size is checked
// on the open file, and again while it is read, so a file that grows meanwhile is caught too.
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <string>

namespace pawpath {

struct RegularFileRead {
    enum class Fault { None, Missing, NotRegular, TooLarge, Unreadable, Stopped, TimedOut };
    Fault fault = Fault::None;
    std::string error;  // what is wrong, without the file's name: "is a folder, not a file"
    bool Ok() const { return fault == Fault::None; }
};

// Reads `file` into `bytes`. Between pieces (a slow mount), `stop` is looked at when given, and
// the time taken when maxSeconds is above 0: a read asked to stop ends with Fault::Stopped, one
// past its time with Fault::TimedOut.
RegularFileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes,
                                const std::atomic<bool>* stop = nullptr, double maxSeconds = 0);

}  // namespace pawpath
