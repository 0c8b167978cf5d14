#pragma once
// Counts the process's heap allocations, for the benchmarks' "no allocation per frame" figures:
// C++ allocations through a replaced global operator new (linking this library replaces it), and
// SDL's own once CountSdlAllocations() has routed them through the counter.
namespace pawpath::bench {

long long CppAllocations();
long long SdlAllocations();
// Call first thing in main, before SDL allocates anything.
void CountSdlAllocations();

}  // namespace pawpath::bench
