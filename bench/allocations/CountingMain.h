#pragma once
// The main of a benchmark that counts heap allocations: SDL's allocations are routed through the
// counter before anything else runs, and `teardown` releases the benchmark's app before the
// library shuts down.
namespace pawpath::bench {

int RunCountingAllocations(int argc, char** argv, void (*teardown)());

}  // namespace pawpath::bench
