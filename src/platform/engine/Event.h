#pragma once
// A class-level multicast event. Subscriptions are (object, operation) pairs held weakly: a
// subscriber that has been destroyed is skipped and dropped, never called. Raising calls the
// subscribers in the order they were added, over the list as it stood when the raise began, so
// a handler may remove itself (or add others) while it runs. Subscribing and raising allocate
// nothing once the list has grown: the handlers are held inside it, and a raise lists them in
// kept room (only a raise inside a raise of the same event needs room of its own).
#include <array>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/services/InlineFunction.h"
#include "platform/services/KeptBuffer.h"

namespace pawpath {

template <class... Args>
class Event {
public:
    using Function = void (*)(Args...);

    Event() = default;
    // A copy has the subscriptions, not a raise in progress.
    Event(const Event& other) : subs_(other.subs_) {}
    Event& operator=(const Event& other) {
        subs_ = other.subs_;
        return *this;
    }

    // Subscribe object->method; the pair may be added more than once, like any multicast.
    template <class T>
    void Add(T* object, void (T::*method)(Args...)) {
        Subscription s;
        s.owner = object->LifeToken();
        s.hasOwner = true;
        s.key = MakeKey(object, method);
        s.call = [object, method](Args... args) { (object->*method)(args...); };
        subs_.push_back(std::move(s));
    }
    // Subscribe a plain function (no owner: it lives as long as the event).
    void Add(Function function) {
        Subscription s;
        s.key = MakeKey(nullptr, function);
        s.call = function;
        subs_.push_back(std::move(s));
    }
    // Removes the most recently added matching pair, if any.
    template <class T>
    void Remove(T* object, void (T::*method)(Args...)) {
        RemoveKey(MakeKey(object, method));
    }
    void Remove(Function function) { RemoveKey(MakeKey(nullptr, function)); }

    template <class T>
    bool Contains(T* object, void (T::*method)(Args...)) const {
        const Key key = MakeKey(object, method);
        for (const auto& s : subs_)
            if (s.key == key && s.Live()) return true;
        return false;
    }

    // Number of live subscriptions.
    int Count() const {
        int n = 0;
        for (const auto& s : subs_) n += s.Live() ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }
    void Clear() { subs_.clear(); }

    void Raise(Args... args) {
        Prune();
        if (subs_.empty()) return;
        // Snapshot: removal or addition during the raise affects the next raise only.
        auto lease = snapshot_.Lend();
        std::vector<Subscription>& snapshot = lease.Items();
        snapshot.assign(subs_.begin(), subs_.end());
        for (auto& s : snapshot) {
            if (!s.Live()) continue;
            s.call(args...);
        }
        Prune();
    }

private:
    struct Key {
        const void* object = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> operation{};
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Subscription {
        std::weak_ptr<const bool> owner;
        bool hasOwner = false;
        Key key;
        InlineFunction<void(Args...), 32> call;
        bool Live() const {
            if (!hasOwner) return true;
            auto token = owner.lock();
            return token && *token;
        }
    };

    template <class P>
    static Key MakeKey(const void* object, P operation) {
        static_assert(sizeof(P) <= 2 * sizeof(void*));
        Key key;
        key.object = object;
        std::memcpy(key.operation.data(), &operation, sizeof(P));
        return key;
    }
    void RemoveKey(const Key& key) {
        for (auto it = subs_.rbegin(); it != subs_.rend(); ++it) {
            if (it->key == key) {
                subs_.erase(std::next(it).base());
                return;
            }
        }
    }
    void Prune() {
        std::erase_if(subs_, [](const Subscription& s) { return !s.Live(); });
    }

    std::vector<Subscription> subs_;
    KeptBuffer<Subscription> snapshot_;  // the raise's list
};

}  // namespace pawpath
