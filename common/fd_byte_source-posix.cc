#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "common/key_decoder.h"
#include "common/signals.h"

int FdByteSource::Next(int timeoutMs) {
  for (;;) {
    if (BreakRequested()) return kTimeout;
    // A wait without limit on a terminal also ends when its size changes; a
    // short one (the rest of a key's sequence) does not.
    int sizeFd = watchSize_ && timeoutMs < 0 ? SizeChangeFd() : -1;
    pollfd p[2] = {{fd_, POLLIN, 0}, {sizeFd, POLLIN, 0}};
    int n = poll(p, 2, timeoutMs);
    if (n < 0 && errno == EINTR) {
      if (BreakRequested()) return kTimeout;
      continue;
    }
    if (n == 0) return kTimeout;
    if (p[1].revents & POLLIN) return kTimeout;
    unsigned char b;
    ssize_t got = read(fd_, &b, 1);
    if (got == 1) return b;
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return kEnd;
  }
}
