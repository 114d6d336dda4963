#pragma once
// Number of heap allocations made so far by the benchmark process.

namespace quelm::bench {
long long allocationCount();
}
