#include "editor/line_field.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/memory_console.h"
#include "editor/screen_view.h"
#include "testing/editor_fixture.h"

namespace {

struct LineCase {
  const char* name;
  size_t max;
  std::vector<int> keys;
  std::string answer;
  std::string shown;  // row 15 from column 1
  int column;         // the cursor afterwards
};

std::vector<int> Keys(std::string_view s) { return {s.begin(), s.end()}; }

TEST(LineField, KeysTable) {
  const LineCase cases[] = {
      {"plain", 12, Keys("vornedal.msg\r"), "vornedal.msg", "vornedal.msg", 13},
      {"enter at once", 12, Keys("\r"), "", "", 1},
      {"thirteenth is not taken", 12, Keys("abcdefghijklmn\r"), "abcdefghijkl", "abcdefghijkl", 13},
      {"backspace takes back", 12, Keys("abc\b\bx\r"), "ax", "ax", 3},
      {"backspace on empty does nothing", 12, Keys("\b\bab\r"), "ab", "ab", 3},
      {"backspace at the limit frees a place", 3, Keys("abcd\bxy\r"), "abx", "abx", 4},
      {"escape empties, the text stays", 12, Keys("abc\x1b"), "", "abc", 4},
      {"control keys are ignored", 12, Keys("a\x01\t\n\x1f" "b\r"), "ab", "ab", 3},
      {"special keys are ignored", 12, {0, 72, 'x', 0, 75, 0, 83, 13}, "x", "x", 2},
      {"cp437 bytes are typed", 12, {0x9A, 0x81, 0xFF, 13}, "\x9A\x81\xFF", "\x9A\x81\xFF", 4},
      {"40 characters", 40, Keys(std::string(41, 'p') + "\r"), std::string(40, 'p'),
       std::string(40, 'p'), 41},
  };
  for (const LineCase& k : cases) {
    MemoryConsole c;
    c.GoTo(1, 15);
    c.SetForeground(15);
    c.keys.assign(k.keys.begin(), k.keys.end());
    std::string answer = "old";
    BulletinSettings s;
    ReadLineField(c, k.max, answer, ScreenView{s});
    EXPECT_EQ(answer, k.answer) << k.name;
    EXPECT_EQ(Trimmed(c.Model(), 15), k.shown) << k.name;
    EXPECT_EQ(c.Column(), k.column) << k.name;
    EXPECT_TRUE(c.keys.empty()) << k.name;
  }
}

TEST(LineField, EchoInTheCurrentColour) {
  MemoryConsole c;
  c.SetForeground(15);
  c.Type("ab\r");
  std::string answer;
  BulletinSettings s;
  ReadLineField(c, 12, answer, ScreenView{s});
  EXPECT_EQ(Foregrounds(c.Model(), 1, 1, 2), "FF");
}

}  // namespace
