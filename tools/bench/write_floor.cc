// write_floor IN OUT BYTES: reads IN whole through a 128 KiB buffer and
// writes BYTES bytes to OUT through the same buffer, doing nothing else: the
// time no program that turns IN into BYTES bytes of OUT can beat.
// tools/bench.sh compares vornedal-history --csv with it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: write_floor IN OUT BYTES\n");
    return 2;
  }
  constexpr size_t kSize = 128 * 1024;
  std::unique_ptr<char, void (*)(char*)> buf(
      static_cast<char*>(::operator new(kSize, std::align_val_t(4096))),
      [](char* p) { ::operator delete(p, std::align_val_t(4096)); });
  std::FILE* in = std::fopen(argv[1], "rb");
  std::FILE* out = std::fopen(argv[2], "wb");
  if (!in || !out) {
    std::perror(in ? argv[2] : argv[1]);
    return 1;
  }
  std::setvbuf(in, nullptr, _IONBF, 0);
  std::setvbuf(out, nullptr, _IONBF, 0);
  size_t got;
  do got = std::fread(buf.get(), 1, kSize, in);
  while (got == kSize);
  unsigned long long left = std::strtoull(argv[3], nullptr, 10);
  std::memset(buf.get(), ',', kSize);
  while (left) {
    size_t n = left < kSize ? left : kSize;
    if (std::fwrite(buf.get(), 1, n, out) != n) return 1;
    left -= n;
  }
  return std::fclose(out) == 0 && std::fclose(in) == 0 ? 0 : 1;
}
