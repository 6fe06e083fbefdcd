#include <windows.h>

#include <bit>
#include <cstdint>

#include "common/usable_cpus.h"

int UsableCpus() {
  DWORD_PTR process = 0, system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) return 1;
  return std::popcount(static_cast<uintptr_t>(process));
}
