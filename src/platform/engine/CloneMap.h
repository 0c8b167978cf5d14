#pragma once
// While a tree of objects is copied, maps every original object and component to its copy, so
// that references between objects inside the tree can be pointed at the copies.
#include <unordered_map>

#include "platform/engine/Object.h"

namespace pawpath {

class CloneMap {
public:
    void Add(const Object& original, Object& copy) { copies_[&original] = &copy; }

    // The copy of `original`, or nullptr when it lies outside the copied tree.
    Object* Find(const Object* original) const {
        auto it = copies_.find(original);
        return it == copies_.end() ? nullptr : it->second;
    }

    // Points `ref` at the copy of its object when that object was copied; references to
    // objects outside the tree are left as they are.
    template <class T>
    void Remap(Ref<T>& ref) const {
        if (T* object = ref.Get()) {
            if (auto* copy = dynamic_cast<T*>(Find(object))) ref = Ref<T>(copy);
        }
    }
    template <class T>
    void Remap(T*& pointer) const {
        if (pointer) {
            if (auto* copy = dynamic_cast<T*>(Find(pointer))) pointer = copy;
        }
    }

private:
    std::unordered_map<const Object*, Object*> copies_;
};

}  // namespace pawpath
