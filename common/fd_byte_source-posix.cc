#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "common/key_decoder.h"
#include "common/signals.h"

int FdByteSource::Next(int timeout_ms) {
  for (;;) {
    if (BreakRequested()) return kTimeout;
    pollfd p{fd_, POLLIN, 0};
    int n = poll(&p, 1, timeout_ms);
    if (n < 0 && errno == EINTR) {
      if (BreakRequested()) return kTimeout;
      continue;
    }
    if (n == 0) return kTimeout;
    unsigned char b;
    ssize_t got = read(fd_, &b, 1);
    if (got == 1) return b;
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return kEnd;
  }
}

bool FdByteSource::Ready() {
  pollfd p{fd_, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}
