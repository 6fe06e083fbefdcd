#include "viewer/page_title.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/sample_bulletin.h"

namespace {

TEST(PageTitle, TheBoardsNameAndDateWhereTheBoxShowsThem) {
  std::string sample = Cp437File(kSampleBulletin);
  // The sample with some of its text changed.
  using Changes = std::vector<std::pair<std::string, std::string>>;
  auto with = [&](const Changes& changes) {
    std::string file = sample;
    for (const auto& [from, to] : changes) {
      size_t at = file.find(from);
      if (at == std::string::npos) return std::string("not in the sample");
      file.replace(at, from.size(), to);
    }
    return file;
  };
  const std::pair<std::string, std::string> noName{"|12The Example Board", "|12                 "},
      noDate{"|1208/01/96", "|12        "};
  struct Case {
    std::string file;
    const char *title, *name;  // name: the page's heading, else the fallback
  } cases[] = {
      {sample, "The Example Board, 08/01/96", "The Example Board"},
      // Codes in the name are colours, not text; CP437 becomes UTF-8.
      {with({{"|12The Example Board    ", "|12The |14\x84xample|12 Board"}}),
       "The \xc3\xa4xample Board, 08/01/96", "The \xc3\xa4xample Board"},
      {with({noDate}), "The Example Board", "The Example Board"},  // an empty HISTORY.DAT
      {with({noName}), "08/01/96", ""},
      {with({noName, noDate}), "FALLBACK", ""},
      {with({{"\xc0", "+"}}), "FALLBACK", ""},  // no bottom corner: not the box
      {"|09Just a line\r\n", "FALLBACK", ""},
      {"", "FALLBACK", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PageTitle(SplitViewLines(c.file), "FALLBACK"), c.title) << c.title;
    EXPECT_EQ(BoxBoardName(SplitViewLines(c.file)), c.name) << c.title;
  }
}

}  // namespace
