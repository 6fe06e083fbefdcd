// read_floor FILE...: opens each file once and reads it whole through a
// 128 KiB buffer, doing nothing with the bytes: the time no reader of these
// files can beat. tools/bench.sh compares vornedal with it.
#include <cstdio>
#include <memory>
#include <new>

int main(int argc, char** argv) {
  constexpr size_t kSize = 128 * 1024;
  // Page-aligned like vornedal's buffer: a misaligned destination makes the
  // kernel's copy several times slower on some CPUs, and would flatter us.
  std::unique_ptr<char, void (*)(char*)> buf(
      static_cast<char*>(::operator new(kSize, std::align_val_t(4096))),
      [](char* p) { ::operator delete(p, std::align_val_t(4096)); });
  unsigned long long total = 0;
  for (int i = 1; i < argc; ++i) {
    std::FILE* f = std::fopen(argv[i], "rb");
    if (!f) {
      std::perror(argv[i]);
      return 1;
    }
    std::setvbuf(f, nullptr, _IONBF, 0);  // each fread goes straight to read()
    size_t got;
    do {
      got = std::fread(buf.get(), 1, kSize, f);
      total += got;
    } while (got == kSize);  // a short count is the end
    std::fclose(f);
  }
  std::printf("%llu\n", total);  // what was read, and keeps the reads
  return 0;
}
