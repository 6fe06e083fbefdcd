#include "editor/color_entry.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/memory_console.h"
#include "common/program.h"
#include "editor/menu_screen.h"
#include "testing/editor_fixture.h"

namespace {

struct ColorCase {
  const char* name;
  std::vector<int> keys;
  std::string stored;
};

std::vector<int> Keys(std::string_view s) { return {s.begin(), s.end()}; }

TEST(ColorEntry, KeysTable) {
  const ColorCase cases[] = {
      {"15", Keys("15\r"), "15"},
      {"09", Keys("09\r"), "09"},
      {"10", Keys("10\r"), "10"},
      {"2 to 9 first are ignored", Keys("234567891\r2\r"), "12"},
      {"after 1 only 0 to 5", Keys("16789\r3\r"), "13"},
      {"after 0 only 1 to 9; 00 cannot be made", Keys("00\r7\r"), "07"},
      {"enter after one digit is ignored", Keys("1\r\r4\r"), "14"},
      {"backspace and a new digit", Keys("15\b2\r"), "12"},
      {"backspace on empty does nothing", Keys("\b\b05\r"), "05"},
      {"after two digits more are ignored", Keys("1234\r"), "12"},
      {"escape and letters are ignored", Keys("\x1b" "a1\x1b" "1\r"), "11"},
      {"back to nothing, then a new first digit", Keys("1\b\b0\b1\r\r0\r"), "10"},
      {"special keys are ignored", {0, '1', '0', 0, 72, '5', 0, 13, 13}, "05"},
  };
  for (const ColorCase& k : cases) {
    MemoryConsole c;
    BulletinSettings s;
    SetDefaults(s);
    c.keys.assign(k.keys.begin(), k.keys.end());
    EditColor(c, s, 'G');
    EXPECT_EQ(s.borderColor(), k.stored) << k.name;
    EXPECT_TRUE(c.keys.empty()) << k.name;
  }
}

TEST(ColorEntry, PromptAndPaletteWhileEntering) {
  MemoryConsole c;
  BulletinSettings s;
  SetDefaults(s);
  c.Type("1");  // then the keys run out, which acts as the break key
  EXPECT_THROW(EditColor(c, s, 'J'), ProgramExit);
  EXPECT_EQ(Trimmed(c.Model(), 15), "Enter new today's totals name color: 1^C");
  EXPECT_EQ(Foregrounds(c.Model(), 1, 15, 38), std::string(37, '9') + "F");
  EXPECT_EQ(Trimmed(c.Model(), 16), "[010203040506070809101112131415]");
  EXPECT_EQ(s.todayTotalsColor(), "11");
}

TEST(ColorEntry, StoresAndRedrawsOnlyThatField) {
  MemoryConsole c;
  BulletinSettings s;
  SetDefaults(s);
  DrawMenuScreen(c, s);
  BulletinSettings before = s;
  c.Type("08\r");
  EditColor(c, s, 'F');
  EXPECT_EQ(s.dateColor(), "08");
  for (size_t i = 0; i < kSettingsSize; ++i) {
    if (i != ColorOffset(ColorField::kDate) + 1 && i != ColorOffset(ColorField::kDate) + 2) {
      EXPECT_EQ(s.bytes[i], before.bytes[i]) << i;
    }
  }
  EXPECT_EQ(c.Model().RowText(8).substr(25, 3), "08 ");
  EXPECT_EQ(Foregrounds(c.Model(), 26, 8, 2), "88");
  EXPECT_EQ(Trimmed(c.Model(), 15), "");
  EXPECT_EQ(Trimmed(c.Model(), 16), "");
}

TEST(ColorEntry, PromptNames) {
  const std::pair<char, const char*> names[] = {
      {'D', "program info"}, {'E', "BBS name"},     {'F', "date"},
      {'G', "border"},       {'H', "category"},     {'I', "totals"},
      {'K', "bps rates"},    {'L', "bps percents"}, {'M', "top files"},
      {'N', "file downloads"}, {'O', "file ranking"},
  };
  for (auto [key, name] : names) {
    MemoryConsole c;
    BulletinSettings s;
    EXPECT_THROW(EditColor(c, s, key), ProgramExit);
    EXPECT_EQ(Trimmed(c.Model(), 15), std::string("Enter new ") + name + " color: ^C") << key;
  }
}

}  // namespace
