// vornedal-history's page and pictures as built: every SVG, alone and
// inside the page (each chart there in two frames), parsed as XML by Python's parser; the page needs no
// other file and runs no script; the board's name is escaped.
#include <gtest/gtest.h>

#include "history/history_charts.h"
#include "testing/headless_run.h"
#include "testing/test_board.h"

namespace {

constexpr char kParse[] = R"PY(
import re, sys, xml.etree.ElementTree as ET
page = open(sys.argv[1], encoding="utf-8").read()
assert page.startswith("<!DOCTYPE html>")
for bad in ("<script", "src=", "href=", "url(", "@import", "<link"):
    assert bad not in page.lower(), bad
assert "<h1>&lt;Fixed&gt; &amp; &quot;Co&quot;</h1>" in page
svgs = re.findall(r"<svg.*?</svg>", page, re.S)
assert len(svgs) == 2 * int(sys.argv[2]), len(svgs)  # a wide and a narrow frame each
for s in svgs:
    assert ET.fromstring(s).tag == "{http://www.w3.org/2000/svg}svg"
for f in sys.argv[3:]:
    root = ET.parse(f).getroot()
    assert root.tag == "{http://www.w3.org/2000/svg}svg", f
    title = root.find("{http://www.w3.org/2000/svg}title").text
    assert title.startswith('<Fixed> & "Co": '), title
    assert len(root) > 8, f  # more than a frame
print("ok")
)PY";

TEST(HistoryPage, EverySvgIsXmlAndThePageStandsAlone) {
  TestDir dir;
  TestBoard board;
  board.boardName = "|14<Fixed> & \"Co\"";
  board.history.clear();
  for (int i = 0; i < 1200; ++i) {
    int year = 93 + i / 360, month = i / 30 % 12 + 1, day = i % 30 + 1;
    if (month == 2 && day > 28) continue;
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", month, day, year % 100);
    HistoryDay d{.date = date, .minutesActive = static_cast<uint16_t>(i % 97),
                           .calls = static_cast<uint16_t>(i % 40)};
    d.speedCounts[i % 19] = 3;
    board.history.push_back(d);
  }
  board.Write(dir);
  std::string kinds = ShellOutput(VORNEDAL_HISTORY_BIN " --help | sed -n '/^KINDs/,$p' | tail -n +2");
  std::string args = "--html page.html", files;
  std::vector<std::string> listed;
  for (size_t at = 0; (at = kinds.find_first_not_of(" \n", at)) != std::string::npos;) {
    size_t end = kinds.find_first_of(" \n", at);
    std::string kind = kinds.substr(at, end - at);
    args += " --svg " + kind + "=" + kind + ".svg";
    files += " " + kind + ".svg";
    listed.push_back(kind);
    at = end;
  }
  ASSERT_EQ(listed, HistoryChartKinds()) << kinds;
  size_t count = listed.size();
  ASSERT_EQ(ShellOutput("cd " + ShellQuote(dir.Path()) + " && " VORNEDAL_HISTORY_BIN " " + args +
                        " 2>&1; echo $?"),
            "0\n");
  dir.Write("parse.py", kParse);
  EXPECT_EQ(ShellOutput("cd " + ShellQuote(dir.Path()) + " && python3 parse.py page.html " +
                        std::to_string(count) + files + " 2>&1"),
            "ok\n");
}

}  // namespace
