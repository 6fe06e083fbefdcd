// A bulletin file as a caller's screen takes it: lines of shown text and the
// colour changes between them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Either a stretch of shown CP437 text, or (text empty) a colour change:
// 0-15 the foreground, 16-23 the background 0-7. Codes that name no colour
// are dropped, since they change nothing. The text lies in the file given to
// SplitViewLines, which must outlive the lines: a bulletin is read once and
// its pieces are not copied.
struct ViewPiece {
  std::string_view text;
  int color = -1;
};

struct ViewLine {
  std::vector<ViewPiece> pieces;
  bool ended = false;  // a line end follows; false only for a last line without one
};

// Lines end with CR LF, a lone CR or a lone LF; byte 26 ends the file. Codes
// take the characters after the bar within their own line only, so a bar at
// a line's end never swallows the line end.
std::vector<ViewLine> SplitViewLines(std::string_view file);
