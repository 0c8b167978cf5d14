/*
 * Returns the text of the first check that fails. The byte limit comes early, so every scan after
 * it covers at most 80 bytes.
 */
#include "net/RoomName.h"

#include <algorithm>

#include "platform/text/SymbolCodes.h"

namespace pawpath::net {

std::string CheckRoomName(std::string_view name) {
    if (name.empty()) return "room name is empty";
    if (name.size() > static_cast<std::size_t>(kRoomNameMaxBytes)) return "room name is too long";
    if (!IsValidUtf8(name)) return "room name is not valid UTF-8";
    // Needed beside the byte limit: 21 ASCII letters are only 21 bytes, yet one character too
    // many.
    if (CountCharacters(name) > static_cast<std::size_t>(kRoomNameMaxCharacters)) return "room name is too long";
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return "room name has a control character";
    if (StripSymbols(name) != name) return "room name has a symbol code";
    return {};
}

}  // namespace pawpath::net
