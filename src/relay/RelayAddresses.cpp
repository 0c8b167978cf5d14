/*
 * Keeps two counts and a token bucket for each address. Add and Remove move the counts, so each
 * add that succeeded needs one matching remove. The bucket has no timer: it is brought up to date
 * from the caller's clock, in seconds, when a join is asked for or Forget runs. Forget keeps the
 * map from growing with addresses that have gone quiet.
 */
#include "relay/RelayAddresses.h"

#include <algorithm>

namespace pawpath::relay {

// A new address starts with a full bucket, so its first joins may come in one burst.
RelayAddresses::Held& RelayAddresses::At(const std::string& address, double now) {
    const auto [it, added] = addresses_.try_emplace(address);
    if (added) {
        it->second.joins = limits_.joinsPerMinute;
        it->second.joinsAt = now;
    }
    return it->second;
}

// At 30 a minute, 4 seconds add 4 * 30 / 60 = 2 joins, up to a full 30. An earlier `now` adds
// nothing and leaves joinsAt alone, so no stretch of time is counted twice.
void RelayAddresses::Refill(Held& held, double now) const {
    held.joins = std::min(limits_.joinsPerMinute,
                          held.joins + std::max(0.0, now - held.joinsAt) * limits_.joinsPerMinute / 60.0);
    held.joinsAt = std::max(held.joinsAt, now);
}

// `count` picks the field, peers or rooms. With a limit of 32 the 32nd is taken and the 33rd
// refused, with the count unchanged.
bool RelayAddresses::Add(const std::string& address, double now, int Held::*count, int limit) {
    Held& held = At(address, now);
    if (held.*count >= limit) return false;
    ++(held.*count);
    return true;
}

// An unknown address or a count of 0 is left as it is, so counts do not go negative.
void RelayAddresses::Remove(const std::string& address, int Held::*count) {
    const auto it = addresses_.find(address);
    if (it != addresses_.end() && it->second.*count > 0) --(it->second.*count);
}

bool RelayAddresses::AddPeer(const std::string& address, double now) { return Add(address, now, &Held::peers, limits_.peers); }
void RelayAddresses::RemovePeer(const std::string& address) { Remove(address, &Held::peers); }
bool RelayAddresses::AddRoom(const std::string& address, double now) { return Add(address, now, &Held::rooms, limits_.rooms); }
void RelayAddresses::RemoveRoom(const std::string& address) { Remove(address, &Held::rooms); }

bool RelayAddresses::TakeJoin(const std::string& address, double now) {
    Held& held = At(address, now);
    Refill(held, now);
    if (held.joins < 1.0) return false;
    held.joins -= 1.0;
    return true;
}

void RelayAddresses::Forget(double now) {
    for (auto it = addresses_.begin(); it != addresses_.end();) {
        Held& held = it->second;
        Refill(held, now);
        // Forgetting an address before its bucket is full would hand it a fresh, full one at its
        // next join.
        const bool idle = held.peers == 0 && held.rooms == 0 && held.joins >= limits_.joinsPerMinute;
        it = idle ? addresses_.erase(it) : std::next(it);
    }
}

int RelayAddresses::Peers(const std::string& address) const {
    const auto it = addresses_.find(address);
    return it == addresses_.end() ? 0 : it->second.peers;
}

int RelayAddresses::Rooms(const std::string& address) const {
    const auto it = addresses_.find(address);
    return it == addresses_.end() ? 0 : it->second.rooms;
}

}  // namespace pawpath::relay
