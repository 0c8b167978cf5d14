#include "platform/web/Storage.h"

#include <emscripten.h>

#include <cstdint>

#include "platform/services/KeyValueStore.h"

namespace pawpath::web {
namespace {

std::uint64_t savedWrites = 0;

}  // namespace

void SaveDataFolderAfterWrites() {
    const std::uint64_t writes = KeyValueStore::CommittedWrites();
    if (writes == savedWrites) return;
    savedWrites = writes;
    SaveDataFolder();
}

void SaveDataFolder() {
    // pre.js coalesces: one save at a time, and one more if asked while it runs.
    EM_ASM({
        if (Module.pawpathSaveData) Module.pawpathSaveData();
    });
}

}  // namespace pawpath::web
