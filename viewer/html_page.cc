#include "viewer/html_page.h"

#include <array>
#include <cstdio>

#include "common/cp437.h"
#include "common/made_time.h"
#include "common/pc_colors.h"

namespace {

// Fonts made for terminals, whose line characters fill the whole cell from
// the font's ascent to its descent; at the font's own line height ("normal")
// the rows then touch and the box's lines run on unbroken. A fixed height
// would leave gaps in some font (Courier New's lines stop short of its cell,
// so it is left out). Nothing is downloaded: the browser's own fonts only.
// The block is the caller's 80 columns wide, centred; its font shrinks with
// a narrow window (1.9vw: 80 cells of a terminal font, some 0.6em each, in
// 92% of the width) so that a phone shows the whole box, never a part. The
// heading and the line under the box are in the same font, never larger.
const std::string& StyleSheet() {
  static const std::string kCss = [] {
    const std::string fonts =
        "font-family:\"DejaVu Sans Mono\",\"Cascadia Mono\",Menlo,Consolas,monospace;";
    std::string text =
        "body{margin:0;background:#000000;color:#aaaaaa}\n"
        "pre{width:80ch;margin:0 auto;padding:1em 0;background:#000000;color:#aaaaaa;" +
        fonts + "font-size:min(16px,1.9vw);line-height:normal}\n"
        "h1,.made{margin:0;padding:1em 0 0;text-align:center;font-weight:normal;line-height:normal;" +
        fonts + "font-size:min(16px,1.9vw)}\n"
        ".made{padding:0 0 1em;font-size:min(14px,1.9vw)}\n";
    for (int c = 0; c < 16; ++c)
      text += ".f" + std::to_string(c) + "{color:" + kVgaColors[c] + "}\n";
    for (int c = 0; c < 8; ++c)
      text += ".b" + std::to_string(c) + "{background:" + kVgaColors[c] + "}\n";
    return text;
  }();
  return kCss;
}

// The line under the box: when the bulletin was made, in UTC, as the
// history's page says it.
std::string MadeLine(int64_t made) {
  return "<p class=\"made\">Made " + MadeTimeElement(made) + "</p>\n";
}

// The entity of each of the five characters a page must escape; "" for any
// other.
std::string_view Entity(char c) {
  switch (c) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    default: return {};
  }
}

// Each byte as the page shows it: its glyph, or its entity (the five are
// ASCII, whose glyphs are themselves).
const std::array<std::string_view, 256>& PageGlyphs() {
  static const std::array<std::string_view, 256> kTable = [] {
    std::array<std::string_view, 256> t;
    for (int b = 0; b < 256; ++b) {
      std::string_view entity = Entity(static_cast<char>(b));
      t[b] = entity.empty() ? Cp437Glyph(static_cast<uint8_t>(b)) : entity;
    }
    return t;
  }();
  return kTable;
}

void AppendCp437Escaped(std::string& out, std::string_view text) {
  const std::array<std::string_view, 256>& glyphs = PageGlyphs();
  for (unsigned char c : text) out.append(glyphs[c]);
}

// One line of the pre block: equal colours in a row share one span, text
// the file has not coloured yet stands bare in the block's own colours.
void AppendLineHtml(std::string& out, const ViewLine& line, int& fg, int& bg) {
  bool open = false;
  int openFg = -1, openBg = -1;
  for (const ViewPiece& piece : line.pieces) {
    if (piece.text.empty()) {
      if (piece.color >= 16)
        bg = piece.color - 16;
      else
        fg = piece.color;
      continue;
    }
    if (open && (fg != openFg || bg != openBg)) {
      out += "</span>";
      open = false;
    }
    if (!open && (fg >= 0 || bg >= 0)) {
      out += "<span class=\"";
      if (fg >= 0) out.append("f").append(std::to_string(fg));
      if (bg >= 0) out.append(fg >= 0 ? " b" : "b").append(std::to_string(bg));
      out += "\">";
      open = true;
      openFg = fg;
      openBg = bg;
    }
    AppendCp437Escaped(out, piece.text);
  }
  if (open) out += "</span>";
}

}  // namespace

std::string HtmlEscape(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    std::string_view entity = Entity(c);
    if (entity.empty())
      out += c;
    else
      out += entity;
  }
  return out;
}

std::string HtmlPage(const std::vector<ViewLine>& lines, std::string_view title,
                     std::optional<int64_t> made, std::string_view heading) {
  std::string out =
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>" + HtmlEscape(title) + "</title>\n"
      "<style>\n" + StyleSheet() + "</style>\n"
      "</head>\n"
      "<body>\n"
      "<main>\n"
      "<h1>" + HtmlEscape(heading.empty() ? title : heading) + "</h1>\n"
      "<pre>\n";
  int fg = -1, bg = -1;
  for (const ViewLine& line : lines) {
    AppendLineHtml(out, line, fg, bg);
    if (line.ended) out += "\n";
  }
  if (!lines.empty() && !lines.back().ended) out += "\n";
  out += "</pre>\n";
  if (made) out += MadeLine(*made);
  out += "</main>\n</body>\n</html>\n";
  return out;
}
