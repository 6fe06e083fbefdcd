#include "common/io_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(DosErrorFromErrno, NamedCausesGetTheirCodes) {
  const std::pair<int, int> cases[] = {
      {ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4},   {EACCES, 5},  {EPERM, 5},   {EISDIR, 5},
      {ENOSPC, 101}, {EDQUOT, 101}, {EROFS, 150}, {EIO, 162}, {EBADF, 162}, {0, 162},
  };
  for (auto [err, code] : cases) EXPECT_EQ(DosErrorFromErrno(err), code) << err;
}

TEST(DosErrorFromErrno, EveryOtherErrorIsADeviceError) {
  for (int err = 0; err < 200; ++err) {
    int code = DosErrorFromErrno(err);
    bool named = code == 2 || code == 3 || code == 4 || code == 5 || code == 101;
    EXPECT_TRUE(named || (code >= 150 && code <= 162)) << err << " gives " << code;
  }
}

}  // namespace
