#pragma once
// A small cache with a fixed number of entries; when full, the entry used least recently goes.
// Lookups take any type the hash and equality accept alongside Key (e.g. a string_view for a
// string key), so a hit allocates nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace pawpath::sdl {

template <class Key, class Value, class Hash, class Equal>
class LruCache {
public:
    explicit LruCache(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {
        entries_.reserve(capacity_);
    }

    // The cached value, or null; a hit counts as a use.
    template <class K>
    Value* Find(const K& key) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        it->second.lastUse = ++clock_;
        return &it->second.value;
    }

    Value& Insert(Key key, Value value) {
        auto found = entries_.find(key);
        if (found != entries_.end()) {
            found->second = {std::move(value), ++clock_};
            return found->second.value;
        }
        if (entries_.size() >= capacity_) EvictOldest();
        auto [it, added] = entries_.emplace(std::move(key), Entry{std::move(value), ++clock_});
        return it->second.value;
    }

    void Clear() { entries_.clear(); }
    std::size_t Size() const { return entries_.size(); }
    std::size_t Capacity() const { return capacity_; }

private:
    struct Entry {
        Value value;
        std::uint64_t lastUse;
    };

    // Linear, but only on a miss with a full cache; the caches here hold a few hundred entries.
    void EvictOldest() {
        auto oldest = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        if (oldest != entries_.end()) entries_.erase(oldest);
    }

    std::size_t capacity_;
    std::uint64_t clock_ = 0;
    std::unordered_map<Key, Entry, Hash, Equal> entries_;
};

// Hash and equality for string keys looked up by string_view.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace pawpath::sdl
