#pragma once
// A vector kept for the whole run and lent out for one pass at a time, so a pass that runs every
// frame (raising an event, draining a queue) reuses its room instead of allocating. A pass begun
// inside another (a handler that raises the same event again) borrows a vector of its own, so
// neither sees the other's items. A lent vector comes back empty.
#include <cstddef>
#include <vector>

namespace pawpath {

template <class T>
class KeptBuffer {
public:
    class Lease {
    public:
        explicit Lease(KeptBuffer& kept) : kept_(kept), outer_(!kept.lent_) {
            kept_.lent_ = true;
        }
        ~Lease() {
            Items().clear();
            if (outer_) kept_.lent_ = false;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        std::vector<T>& Items() { return outer_ ? kept_.items_ : own_; }

    private:
        KeptBuffer& kept_;
        bool outer_;
        std::vector<T> own_;  // only for a pass inside another
    };

    void Reserve(std::size_t count) { items_.reserve(count); }
    // The kept vector, or a vector of its own while the kept one is lent.
    Lease Lend() { return Lease(*this); }
    bool Lent() const { return lent_; }

private:
    std::vector<T> items_;
    bool lent_ = false;
};

}  // namespace pawpath
