#include "platform/services/Reachability.h"

#include <atomic>

namespace pawpath {
namespace {

constexpr Connection kDesktopDefault = Connection::LocalAreaNetwork;

// Atomic: the simulated network services may ask from their own threads.
std::atomic<Connection>& State() {
    static std::atomic<Connection> connection{kDesktopDefault};
    return connection;
}

}  // namespace

Connection Reachability::Current() { return State().load(); }
void Reachability::Set(Connection connection) { State().store(connection); }
void Reachability::SetOffline(bool offline) { Set(offline ? Connection::None : kDesktopDefault); }
void Reachability::Reset() { Set(kDesktopDefault); }

}  // namespace pawpath
