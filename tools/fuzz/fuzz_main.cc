// The libFuzzer entry of one target, chosen when it is built.
#include <cstdio>
#include <cstdlib>

#include "tools/fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzTarget* target = [] {
    const FuzzTarget* t = FindFuzzTarget(VORNEDAL_FUZZ_TARGET);
    if (!t) {
      std::fprintf(stderr, "no fuzz target %s\n", VORNEDAL_FUZZ_TARGET);
      std::exit(2);
    }
    return t;
  }();
  target->run(data, size);
  return 0;
}
