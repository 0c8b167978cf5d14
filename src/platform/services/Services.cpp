/*
 * Swaps the shared store and opens or closes the log; a log file that fails to open does not stop
 * the store.
 */
#include "platform/services/Services.h"

#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"

namespace pawpath {

void Services::Start(const DataFolder& folder) {
    if (!folder.Ready()) {
        // DataFolder::Resolve has said why already.
        KeyValueStore::ReplaceShared(KeyValueStore::InMemory());
        return;
    }
    if (!Log::OpenFile(folder.LogFile().string())) {
        Log::Error("Cannot open the log file " + folder.LogFile().string());
    }
    KeyValueStore::ReplaceShared(KeyValueStore::Open(folder.StoreFile()));
}

void Services::Stop() {
    // Flushed before the swap, while Shared() still reaches the old store.
    KeyValueStore::Shared().Flush();
    KeyValueStore::ReplaceShared(nullptr);
    Log::OpenFile("");
}

}  // namespace pawpath
