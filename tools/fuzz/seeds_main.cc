// fuzz_seeds DIR: writes each target's starting inputs to DIR/<target>/.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/fuzz/fuzz_targets.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
    return 2;
  }
  for (const FuzzTarget& t : FuzzTargets()) {
    std::filesystem::path dir = std::filesystem::path(argv[1]) / t.name;
    std::filesystem::create_directories(dir);
    int n = 0;
    for (const std::string& seed : t.seeds()) {
      std::ofstream out(dir / ("seed-" + std::to_string(n++)), std::ios::binary);
      out << seed;
      if (!out) {
        std::perror(argv[1]);
        return 1;
      }
    }
  }
  return 0;
}
