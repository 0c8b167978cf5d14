#pragma once
// Heap allocations made so far by the whole process, for --stats' allocations per frame. The
// game binary counts them (HeapCounting.cpp); other builds of the app have no counter.
namespace pawpath {

struct HeapUse {
    long long allocations = 0;
    long long bytes = 0;  // asked for, freed or not
};

using HeapCounter = HeapUse (*)();

}  // namespace pawpath
