#pragma once
// A small cache with a fixed number of entries; when full, the entry used least recently goes.
// Entries may also carry a cost (bytes) against a budget: over it, entries used least recently
// go first, but never one used in the current or the last frame (what is on screen stays, or it
// would be made again at once). Lookups take any type the hash and equality accept alongside Key (e.g. a
// string_view for a string key), so a hit allocates nothing. An entry that Pinned says is held
// elsewhere is never pushed out for room or budget (only DropIf takes it).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace pawpath::sdl {

struct NothingPinned {
    template <class Value>
    bool operator()(const Value&) const {
        return false;
    }
};

template <class Key, class Value, class Hash, class Equal, class Pinned = NothingPinned>
class LruCache {
public:
    explicit LruCache(std::size_t capacity, std::size_t budget = std::numeric_limits<std::size_t>::max())
        : capacity_(capacity == 0 ? 1 : capacity), budget_(budget) {
        entries_.reserve(capacity_);
    }

    // The cached value, or null; a hit counts as a use, in `frame`.
    template <class K>
    Value* Find(const K& key, std::uint64_t frame = 0) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        it->second.lastUse = ++clock_;
        it->second.frame = frame;
        return &it->second.value;
    }

    Value& Insert(Key key, Value value, std::size_t cost = 0, std::uint64_t frame = 0) {
        auto found = entries_.find(key);
        if (found != entries_.end()) {
            cost_ -= found->second.cost;
            entries_.erase(found);
        }
        if (entries_.size() >= capacity_) EvictOldest([](const Key&, const Entry&) { return true; });
        while (cost_ + cost > budget_ && EvictOldest(Idle(frame))) {
        }
        cost_ += cost;
        auto [it, added] = entries_.emplace(std::move(key), Entry{std::move(value), ++clock_, frame, cost});
        return it->second.value;
    }

    // Drops the entries used least recently while the cost is over budget (`frame` is the
    // current frame).
    void FitBudget(std::uint64_t frame) {
        while (cost_ > budget_ && EvictOldest(Idle(frame))) {
        }
    }

    // Drops the entry used least recently among those for which `drop(key, value, frame of last
    // use)` holds; false when there is none.
    template <class Drop>
    bool DropOldestIf(Drop drop) {
        return EvictOldest([&](const Key& key, const Entry& e) { return drop(key, e.value, e.frame); });
    }

    // Drops the entries for which `drop(key, value, frame of last use)` holds.
    template <class Drop>
    void DropIf(Drop drop) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (drop(it->first, it->second.value, it->second.frame)) {
                cost_ -= it->second.cost;
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Drops every entry last used before `frame`.
    void DropUsedBefore(std::uint64_t frame) {
        DropIf([frame](const Key&, const Value&, std::uint64_t used) { return used < frame; });
    }

    // Calls `visit(key, value)` for every entry (not a use).
    template <class Visit>
    void ForEachValue(Visit visit) const {
        for (const auto& [key, entry] : entries_) visit(key, entry.value);
    }

    void Clear() {
        entries_.clear();
        cost_ = 0;
    }
    std::size_t Size() const { return entries_.size(); }
    std::size_t Capacity() const { return capacity_; }
    std::size_t Cost() const { return cost_; }

private:
    struct Entry {
        Value value;
        std::uint64_t lastUse;
        std::uint64_t frame;
        std::size_t cost;
    };

    // Entries used neither in `frame` nor in the one before.
    static auto Idle(std::uint64_t frame) {
        return [frame](const Key&, const Entry& e) { return e.frame + 1 < frame; };
    }

    // Linear, but only on a miss with a full cache; the caches here hold a few hundred entries.
    template <class Pred>
    bool EvictOldest(Pred allowed) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (!Pinned{}(it->second.value) && allowed(it->first, it->second) &&
                (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse)) {
                oldest = it;
            }
        }
        if (oldest == entries_.end()) return false;
        cost_ -= oldest->second.cost;
        entries_.erase(oldest);
        return true;
    }

    std::size_t capacity_;
    std::size_t budget_;
    std::size_t cost_ = 0;
    std::uint64_t clock_ = 0;
    std::unordered_map<Key, Entry, Hash, Equal> entries_;
};

// Hash and equality for string keys looked up by string_view.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace pawpath::sdl
