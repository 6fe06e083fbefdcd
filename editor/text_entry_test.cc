#include "editor/text_entry.h"

#include <gtest/gtest.h>

#include "common/memory_console.h"
#include "common/program.h"
#include "editor/menu_screen.h"
#include "testing/editor_fixture.h"

namespace {

TEST(TextEntry, AnswerValues) {
  const std::string p39(39, 'p'), p40(40, 'p');
  const struct {
    char key;
    std::string answer, value;
  } cases[] = {
      {'A', "c:\\bbs\\tg", "C:\\BBS\\TG\\"},
      {'A', "c:\\bbs\\tg\\", "C:\\BBS\\TG\\"},  // no second backslash
      {'A', "\\", "\\"},
      {'A', p39, std::string(39, 'P') + "\\"},
      {'A', p40, ""},  // no room for the backslash: the field keeps its value
      {'A', p39 + "\\", std::string(39, 'P') + "\\"},
      {'A', "", ""},
      {'B', "news.msg", "NEWS.MSG"},
      {'B', "a\\b", "A\\B"},  // no backslash added but for A
      {'C', "\x81" "ber.l\x94" "st", "\x81" "BER.L\x94" "ST"},  // only a to z change
      {'C', "", ""},
  };
  for (const auto& k : cases) EXPECT_EQ(TextAnswerValue(k.key, k.answer), k.value) << k.answer;
}

class EditTextTest : public MenuFixture {};

TEST_F(EditTextTest, PromptAndEchoColours) {
  c.Type("x");
  EXPECT_THROW(EditText(c, s, 'B'), ProgramExit);
  EXPECT_EQ(Trimmed(c.Model(), 15), "Enter new output file: x^C");
  EXPECT_EQ(Foregrounds(c.Model(), 1, 15, 24), std::string(23, '9') + "F");
  c.keys.clear();
  EXPECT_THROW(EditText(c, s, 'C'), ProgramExit);
  EXPECT_EQ(Trimmed(c.Model(), 15), "Enter new avoid dirs list: ^C");
}

TEST_F(EditTextTest, NewPathIsStoredAndRedrawn) {
  c.Type("d:\\bbs\\\r");
  EditText(c, s, 'A');
  EXPECT_EQ(s.configPath(), "D:\\BBS\\");
  // Bytes past the new length keep the old path's characters 8 to 12.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&s.bytes[8]), 5), "GARD\\");
  EXPECT_EQ(Trimmed(c.Model(), 3), "<A> Path to CONFIG.TG  : D:\\BBS\\");
  EXPECT_EQ(Foregrounds(c.Model(), 26, 3, 7), "FFFFFFF");
  EXPECT_EQ(Trimmed(c.Model(), 15), "");
}

TEST_F(EditTextTest, EmptyAnswerKeepsTheValueAndRedraws) {
  for (const char* keys : {"\r", "abc\x1b"}) {
    c.GoTo(26, 4);
    c.Write("garbage!");
    c.Type(keys);
    EditText(c, s, 'B');
    EXPECT_EQ(s.outputFile(), "VORNEDAL.MSG") << keys;
    EXPECT_EQ(Trimmed(c.Model(), 4).substr(0, 39), "<B> Output File        : VORNEDAL.MSG  ") << keys;
    EXPECT_EQ(Trimmed(c.Model(), 15), "") << keys;
  }
}

TEST_F(EditTextTest, FortyCharacterPathWithoutBackslashIsNotTaken) {
  c.Type(std::string(40, 'q') + "\r");
  EditText(c, s, 'A');
  EXPECT_EQ(s.configPath(), "C:\\TELEGARD\\");
  c.Type(std::string(39, 'q') + "\\\r");
  EditText(c, s, 'A');
  EXPECT_EQ(s.configPath(), std::string(39, 'Q') + "\\");
  EXPECT_EQ(c.Model().RowText(3).substr(25, 41), std::string(39, 'Q') + "\\ ");
}

}  // namespace
