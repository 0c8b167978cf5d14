#pragma once
// Start-up and shut-down of the services kept in the data folder: the log file and the saved
// settings. The app calls Start once it knows the folder, and Stop on the way out.
#include "platform/services/DataFolder.h"

namespace pawpath {

class Services {
public:
    // Appends the log to the folder's log file and installs the folder's store as the shared one.
    // A folder that is not ready leaves the log on stderr and the settings in memory.
    static void Start(const DataFolder& folder);
    // Flushes the shared store, puts an in-memory one in its place and closes the log file.
    static void Stop();
};

}  // namespace pawpath
