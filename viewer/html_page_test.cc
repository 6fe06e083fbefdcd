#include "viewer/html_page.h"

#include <gtest/gtest.h>

namespace {

// The content of the pre block.
std::string PreBlock(const std::string& page) {
  size_t from = page.find("<pre>\n");
  size_t to = page.find("</pre>");
  if (from == std::string::npos || to == std::string::npos) return "no pre block";
  from += 6;
  return page.substr(from, to - from);
}

TEST(HtmlPage, SmallCaseSpansColoursEscapesAndGlyphs) {
  std::string file =
      "  |09\xda\xc4|09\xbf\r\n"
      "|03a<b & \"c\" 'd'>|17|14!|12|99x|16\r\n"
      "\r\n"
      "\xb3|07\xb3";
  std::string page = HtmlPage(SplitViewLines(file), "NEWS & <VIEWS>");
  EXPECT_EQ(PreBlock(page),
            "  <span class=\"f9\">┌─┐</span>\n"
            "<span class=\"f3\">a&lt;b &amp; &quot;c&quot; &#39;d&#39;&gt;</span>"
            "<span class=\"f14 b1\">!</span><span class=\"f12 b1\">x</span>\n"
            "\n"
            "<span class=\"f12 b0\">│</span><span class=\"f7 b0\">│</span>\n");
  EXPECT_NE(page.find("<title>NEWS &amp; &lt;VIEWS&gt;</title>"), std::string::npos);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_EQ(page.rfind("</pre>\n</main>\n</body>\n</html>\n"), page.size() - 31);
  // One main, one heading: the title where no board's name is given.
  EXPECT_NE(page.find("<body>\n<main>\n<h1>NEWS &amp; &lt;VIEWS&gt;</h1>\n<pre>\n"),
            std::string::npos);
  EXPECT_NE(HtmlPage({}, "t", 0, "A & B").find("<h1>A &amp; B</h1>\n"), std::string::npos);
}

TEST(HtmlPage, VgaPaletteOnBlack) {
  std::string page = HtmlPage({}, "t");
  const char* rules[] = {
      "pre{width:80ch;margin:0 auto;padding:1em 0;background:#000000;color:#aaaaaa;",
      ".f0{color:#000000}", ".f1{color:#0000aa}", ".f4{color:#aa0000}", ".f6{color:#aa5500}",
      ".f8{color:#555555}", ".f9{color:#5555ff}", ".f14{color:#ffff55}", ".f15{color:#ffffff}",
      ".b1{background:#0000aa}", ".b7{background:#aaaaaa}",
  };
  for (const char* rule : rules) EXPECT_NE(page.find(rule), std::string::npos) << rule;
  EXPECT_EQ(page.find(".b8{"), std::string::npos);
  EXPECT_EQ(PreBlock(page), "");
}

}  // namespace
