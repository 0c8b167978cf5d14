#pragma once
#include "app/HeapCount.h"

namespace pawpath {

// The counter of this binary's heap, or null where it cannot be counted (sanitizer builds).
HeapCounter ProcessHeapCounter();

}  // namespace pawpath
