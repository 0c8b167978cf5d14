#pragma once
// What each source address holds at the relay: its connections, the rooms it opened, and a
// bucket of joins (Hellos), so that one machine cannot take every room, hold a thousand idle
// connections, or try room secrets one after another. Pure bookkeeping; RelayRooms asks and
// tells it. An address is whatever the transport names its peers by (a dotted IPv4 address).
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pawpath::relay {

struct AddressLimits {
    int peers = 32;          // connections at once
    int rooms = 16;          // rooms opened and open at once
    double joinsPerMinute = 30;  // Hellos, sustained, with a burst of as many
};

class RelayAddresses {
public:
    explicit RelayAddresses(AddressLimits limits) : limits_(limits) {}

    // False when the address already holds its connections; otherwise counts one more.
    bool AddPeer(const std::string& address, double now);
    void RemovePeer(const std::string& address);
    // False when the address already holds its rooms; otherwise counts one more.
    bool AddRoom(const std::string& address, double now);
    void RemoveRoom(const std::string& address);
    // Takes one join from the address's bucket; false when it is empty.
    bool TakeJoin(const std::string& address, double now);
    // Forgets addresses that hold nothing and whose bucket has filled again.
    void Forget(double now);

    std::size_t Known() const { return addresses_.size(); }
    int Peers(const std::string& address) const;
    int Rooms(const std::string& address) const;

private:
    struct Held {
        int peers = 0;
        int rooms = 0;
        double joins = 0;
        double joinsAt = 0;
    };
    Held& At(const std::string& address, double now);
    void Refill(Held& held, double now) const;
    bool Add(const std::string& address, double now, int Held::*count, int limit);
    void Remove(const std::string& address, int Held::*count);

    AddressLimits limits_;
    std::unordered_map<std::string, Held> addresses_;
};

}  // namespace pawpath::relay
