#pragma once
// Whether the device has a network connection. A desktop reports a local area network; the app
// switches it off for --offline, and tests set whatever they need.
namespace pawpath {

enum class Connection { None, CarrierData, LocalAreaNetwork };

class Reachability {
public:
    static Connection Current();
    static bool IsOnline() { return Current() != Connection::None; }

    static void Set(Connection connection);
    // --offline: no connection; false gives back the desktop's local area network.
    static void SetOffline(bool offline);
    // Back to the desktop default.
    static void Reset();
};

}  // namespace pawpath
