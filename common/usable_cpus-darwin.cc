#include <thread>

#include "common/usable_cpus.h"

// The system offers no affinity to narrow it.
int UsableCpus() {
  unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 1;
}
