// Preloaded into a program under test to make its file operations fail:
//   VORNEDAL_FAIL_WRITE_AFTER=N   writes to regular files fail with ENOSPC
//                                 once N bytes in all have been written;
//   VORNEDAL_FAIL_WRITE_NAME=S    only files whose path contains S count;
//   VORNEDAL_FAIL_READ_NAME=S and VORNEDAL_FAIL_READ_AFTER=N
//                                 reads of files whose path contains S fail
//                                 with EIO once N bytes in all have been read
//                                 from such files.
//   VORNEDAL_STALL_WRITE_NAME=S   the first write to a file whose path
//                                 contains S puts half its bytes, then waits
//                                 for a signal, so a test can end the program
//                                 in the middle of a file.
//   VORNEDAL_FAIL_LISTING_NAME=S  listing a directory whose path contains S
//                                 fails with EOVERFLOW, as in a 32-bit build
//                                 without large-file support.
//   VORNEDAL_HANG_READ_NAME=S     a read of a file whose path contains S
//                                 never comes back and no signal cuts it
//                                 short, as a hung network share holds a
//                                 program in the kernel.
//   VORNEDAL_SLOW_READ_NAME=S     a read of a file whose path contains S
//                                 waits until a signal cuts it short, as
//                                 on a slow share, and fails with EINTR.
// A write that crosses the limit is cut short first, as a filling disk does.
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

using ReadFn = ssize_t (*)(int, void*, size_t);
using WriteFn = ssize_t (*)(int, const void*, size_t);

long long EnvNumber(const char* name) {
  const char* v = getenv(name);
  return v && *v ? atoll(v) : -1;
}

std::string PathOf(int fd) {
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, sizeof path - 1);
  return n > 0 ? std::string(path, n) : std::string();
}

bool Matches(int fd, const char* env) {
  const char* want = getenv(env);
  if (!want || !*want) return true;
  return PathOf(fd).find(want) != std::string::npos;
}

bool IsRegular(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

long long written = 0;  // bytes counted against the write limit
long long readBytes = 0;

}  // namespace

// Passes the call on for the bytes left below limit, cut short as on a
// failing device; once done has reached limit, fails with error.
template <typename Call>
ssize_t UpToLimit(long long limit, long long& done, size_t n, int error, Call call) {
  if (done >= limit) {
    errno = error;
    return -1;
  }
  size_t left = static_cast<size_t>(limit - done);
  ssize_t moved = call(left < n ? left : n);
  if (moved > 0) done += moved;
  return moved;
}

extern "C" ssize_t write(int fd, const void* buf, size_t n) {
  static WriteFn real = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
  const char* stall = getenv("VORNEDAL_STALL_WRITE_NAME");
  if (stall && *stall && n > 1 && IsRegular(fd) && Matches(fd, "VORNEDAL_STALL_WRITE_NAME")) {
    real(fd, buf, n / 2);
    for (;;) pause();
  }
  long long limit = EnvNumber("VORNEDAL_FAIL_WRITE_AFTER");
  if (limit < 0 || n == 0 || !IsRegular(fd) || !Matches(fd, "VORNEDAL_FAIL_WRITE_NAME"))
    return real(fd, buf, n);
  return UpToLimit(limit, written, n, ENOSPC, [&](size_t k) { return real(fd, buf, k); });
}

extern "C" ssize_t read(int fd, void* buf, size_t n) {
  static ReadFn real = reinterpret_cast<ReadFn>(dlsym(RTLD_NEXT, "read"));
  const char* hang = getenv("VORNEDAL_HANG_READ_NAME");
  if (hang && *hang && Matches(fd, "VORNEDAL_HANG_READ_NAME")) {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    for (;;) pause();
  }
  const char* slow = getenv("VORNEDAL_SLOW_READ_NAME");
  if (slow && *slow && Matches(fd, "VORNEDAL_SLOW_READ_NAME")) {
    pause();
    errno = EINTR;
    return -1;
  }
  long long limit = EnvNumber("VORNEDAL_FAIL_READ_AFTER");
  const char* name = getenv("VORNEDAL_FAIL_READ_NAME");
  if (limit < 0 || !name || !*name || n == 0 || !Matches(fd, "VORNEDAL_FAIL_READ_NAME"))
    return real(fd, buf, n);
  return UpToLimit(limit, readBytes, n, EIO, [&](size_t k) { return real(fd, buf, k); });
}

// Both names, whichever the program was built to call.
template <typename Entry>
Entry* ListingEntry(const char* symbol, DIR* d) {
  using ReaddirFn = Entry* (*)(DIR*);
  const char* want = getenv("VORNEDAL_FAIL_LISTING_NAME");
  if (want && *want && PathOf(dirfd(d)).find(want) != std::string::npos) {
    errno = EOVERFLOW;
    return nullptr;
  }
  static ReaddirFn real = reinterpret_cast<ReaddirFn>(dlsym(RTLD_NEXT, symbol));
  return real(d);
}

extern "C" struct dirent* readdir(DIR* d) { return ListingEntry<struct dirent>("readdir", d); }
extern "C" struct dirent64* readdir64(DIR* d) {
  return ListingEntry<struct dirent64>("readdir64", d);
}
