#pragma once
// A controller's references to objects of its scene, kept under a typed key: an enum class whose
// last value is Count. The scene builder registers each object once (Set); the controller reads
// them by key; the copy remapping walks them all, so a new key is remapped without a word more.
#include <array>
#include <cstddef>

#include "platform/engine/CloneMap.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace pawpath {

template <class Key, class T = GameObject>
class RefTable {
public:
    void Set(Key key, T* object) { refs_[Index(key)] = object; }
    const Ref<T>& operator[](Key key) const { return refs_[Index(key)]; }
    // Shows or hides the object under `key`, when there is one.
    void SetActive(Key key, bool shown) const {
        if (T* object = refs_[Index(key)].Get()) object->SetActive(shown);
    }
    void Remap(const CloneMap& map) {
        for (Ref<T>& ref : refs_) map.Remap(ref);
    }

private:
    static constexpr std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    std::array<Ref<T>, static_cast<std::size_t>(Key::Count)> refs_{};
};

}  // namespace pawpath
