/*
 * Passes the page's network state on to Reachability, first when FollowConnection asks for it and
 * then at each change the page reports.
 */
#include "platform/web/Connection.h"

#include <emscripten.h>

#include "platform/services/Log.h"
#include "platform/services/Reachability.h"

namespace pawpath::web {
namespace {

bool keptOffline = false;

// A forced offline state outlasts later reports: with keptOffline true, even a change to online
// sets offline.
void Apply(bool online) { Reachability::SetOffline(keptOffline || !online); }

}  // namespace

// Asks the page to tell each change; answers whether it finds the network now.
EM_JS(int, pawpath_web_follow_connection, (), {
    const connection = Module['pawpathConnection'];
    if (!connection) return navigator.onLine ? 1 : 0;
    connection.tell = (online) => Module['_pawpath_web_connection_changed'](online ? 1 : 0);
    return connection.online ? 1 : 0;
});

void FollowConnection(bool forcedOffline) {
    // Set before the page is asked, so that any change it reports finds the flag in place.
    keptOffline = forcedOffline;
    const bool online = pawpath_web_follow_connection() != 0;
    if (!online) Log::Info("Network: offline");
    Apply(online);
}

}  // namespace pawpath::web

extern "C" EMSCRIPTEN_KEEPALIVE void pawpath_web_connection_changed(int online) {
    pawpath::Log::Info(online ? "Network: online again" : "Network: offline");
    pawpath::web::Apply(online != 0);
}
