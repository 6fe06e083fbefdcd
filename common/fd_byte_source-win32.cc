// Standard input without a console (a pipe, a file, NUL): a pipe is polled
// for the waits of the key decoder, since a pipe handle cannot be waited on.
#include <io.h>
#include <windows.h>

#include "common/key_decoder.h"
#include "common/signals.h"
#include "common/win32_break.h"

namespace {

// 1 when a byte is waiting, 0 when none is, -1 when the writer has gone.
int PipeBytesWaiting(HANDLE h) {
  DWORD avail = 0;
  if (!PeekNamedPipe(h, nullptr, 0, nullptr, &avail, nullptr)) return -1;
  return avail > 0 ? 1 : 0;
}

}  // namespace

int FdByteSource::Next(int timeoutMs) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
  if (h == INVALID_HANDLE_VALUE) return kEnd;
  if (GetFileType(h) == FILE_TYPE_PIPE) {
    ULONGLONG start = GetTickCount64();
    for (;;) {
      if (BreakRequested()) return kTimeout;
      int waiting = PipeBytesWaiting(h);
      if (waiting != 0) break;  // a byte, or the end that the read will show
      if (timeoutMs >= 0 && GetTickCount64() - start >= static_cast<ULONGLONG>(timeoutMs))
        return kTimeout;
      WaitForSingleObject(BreakEvent(), 5);
    }
  } else if (timeoutMs >= 0) {
    DWORD mode;
    if (GetConsoleMode(h, &mode)) {
      HANDLE both[2] = {h, BreakEvent()};
      if (WaitForMultipleObjects(2, both, FALSE, timeoutMs) != WAIT_OBJECT_0) return kTimeout;
    }
  }
  if (BreakRequested()) return kTimeout;
  unsigned char b;
  DWORD got = 0;
  if (ReadFile(h, &b, 1, &got, nullptr) && got == 1) return b;
  return kEnd;
}
