#include "common/buffered_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Letters(size_t from, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>('a' + (from + i) % 26);
  return s;
}

// Pieces of every size around the buffer's arrive whole and in order, in
// writes of a full buffer at least but the last: a piece of a buffer or more
// that finds the buffer empty goes out as it is.
TEST(BufferedOutput, WritesEveryByteInOrderAWholeBufferAtATime) {
  std::vector<std::string> writes;
  BufferedOutput out([&](std::string_view bytes) {
    writes.emplace_back(bytes);
    return 0;
  }, 64);
  std::string expected;
  for (size_t n : {1, 63, 64, 65, 200, 0, 7, 128, 57, 130, 5}) {
    std::string piece = Letters(expected.size(), n);
    expected += piece;
    ASSERT_EQ(out.Put(piece), 0);
  }
  EXPECT_EQ(out.Flush(), 0);
  EXPECT_EQ(out.Flush(), 0);  // nothing left: no empty write
  std::string written;
  for (size_t i = 0; i < writes.size(); ++i) {
    written += writes[i];
    if (i + 1 < writes.size()) {
      EXPECT_GE(writes[i].size(), 64u) << "write " << i;
    }
  }
  EXPECT_EQ(written, expected);
  EXPECT_EQ(writes.back(), Letters(expected.size() - 5, 5));  // by Flush
}

// A write that fails (a full disk, a short write the writer gave up on, a
// closed standard output) is the last one: its code is what every later
// call returns, whatever is put after it.
TEST(BufferedOutput, TheFirstFailureIsKeptAndNothingIsWrittenAfterIt) {
  for (int failing : {1, 2}) {
    std::vector<std::string> writes;
    BufferedOutput out([&](std::string_view bytes) {
      writes.emplace_back(bytes);
      return static_cast<int>(writes.size()) == failing ? 101 : 0;
    }, 4);
    int seen = 0;
    for (int i = 0; i < 50 && !seen; ++i) seen = out.Put("abcd");
    EXPECT_EQ(seen, 101);
    EXPECT_EQ(out.Put("more"), 101);
    EXPECT_EQ(out.Put(std::string(100, 'x')), 101);
    EXPECT_EQ(out.Flush(), 101);
    EXPECT_EQ(out.Error(), 101);
    EXPECT_EQ(writes, std::vector<std::string>(failing, "abcd")) << failing;
  }
}

// Without Flush (an exception on the way out) what was gathered is dropped.
TEST(BufferedOutput, WithoutFlushTheRestIsDropped) {
  std::string written;
  {
    BufferedOutput out([&](std::string_view bytes) {
      written += bytes;
      return 0;
    }, 8);
    out.Put("12345678");  // a full buffer: written
    out.Put("abc");       // not
  }
  EXPECT_EQ(written, "12345678");
}

}  // namespace
