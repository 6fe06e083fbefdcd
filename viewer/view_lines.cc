#include "viewer/view_lines.h"

#include <algorithm>

#include "common/pipe_text.h"

std::vector<ViewLine> SplitViewLines(std::string_view file) {
  file = file.substr(0, file.find('\x1a'));
  std::vector<ViewLine> lines;
  size_t pos = 0;
  while (pos < file.size()) {
    size_t end = file.find_first_of("\r\n", pos);
    ViewLine line;
    std::string_view text =
        file.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    // At most a code and a stretch of text for each bar, and the text before
    // the first: room for them at once, as a line of nothing but codes would
    // otherwise hold half as much again while its pieces grew.
    line.pieces.reserve(2 * std::count(text.begin(), text.end(), '|') + 1);
    SplitPiped(
        text,
        [&](std::string_view s) {
          line.pieces.push_back({s, -1});
        },
        [&](int color) {
          if (color >= 0) line.pieces.push_back({{}, color});
        });
    if (end == std::string_view::npos) {
      pos = file.size();
    } else {
      line.ended = true;
      pos = end + (file.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}
