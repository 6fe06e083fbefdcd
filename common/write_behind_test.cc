#include "common/write_behind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pieces of every size around the buffer's arrive whole and in order, on a
// thread of the writer's own or without one.
class WriteBehindOn : public testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(ThreadOrNot, WriteBehindOn, testing::Bool());

TEST_P(WriteBehindOn, WritesEveryByteInOrder) {
  std::string written;
  size_t calls = 0;
  std::string expected;
  {
    WriteBehind behind(
        [&](std::string_view piece) {
          written += piece, ++calls;
          return 0;
        },
        64, GetParam());
    for (size_t n : {1, 63, 64, 65, 200, 0, 7, 128}) {
      std::string piece;
      for (size_t i = 0; i < n; ++i) piece += static_cast<char>('a' + (expected.size() + i) % 26);
      expected += piece;
      ASSERT_EQ(behind.Put(piece), 0);
    }
    EXPECT_EQ(behind.Finish(), 0);
  }
  EXPECT_EQ(written, expected);
  EXPECT_EQ(calls, (expected.size() + 63) / 64);
}

// The first failure is what every later call returns, and nothing is
// written after it.
TEST_P(WriteBehindOn, TheFirstFailureStandsAndStopsTheWriting) {
  std::vector<std::string> pieces;
  WriteBehind behind(
      [&](std::string_view piece) {
        pieces.emplace_back(piece);
        return pieces.size() == 2 ? 29 : 0;
      },
      4, GetParam());
  int seen = 0;
  for (int i = 0; i < 50 && !seen; ++i) seen = behind.Put("abcd");
  EXPECT_EQ(seen, 29);
  EXPECT_EQ(behind.Put("more"), 29);
  EXPECT_EQ(behind.Finish(), 29);
  EXPECT_EQ(pieces, (std::vector<std::string>{"abcd", "abcd"}));
}

// Left without Finish (an exception on the way out), what was never handed
// over is not written, and the writer is gone when it is.
TEST(WriteBehind, WithoutFinishTheRestIsDropped) {
  std::string written;
  {
    WriteBehind behind(
        [&](std::string_view piece) {
          written += piece;
          return 0;
        },
        8);
    behind.Put("12345678");  // a full buffer: handed over
    behind.Put("abc");       // not
  }
  EXPECT_TRUE(written.empty() || written == "12345678") << written;
}

}  // namespace
