#include "viewer/ansi_file.h"

#include "common/pc_colors.h"

namespace {

void AppendStateSequence(std::string& out, int fg, int bg) {
  out += "\x1b[0";
  if (fg >= 0) {
    int sgr = SgrForeground(fg);
    if (sgr >= 90) out += ";1";
    out.append(";").append(std::to_string(sgr >= 90 ? sgr - 60 : sgr));
  }
  if (bg >= 0) out.append(";").append(std::to_string(SgrBackground(bg)));
  out += "m";
}

}  // namespace

std::string AnsiFile(const std::vector<ViewLine>& lines) {
  std::string out;
  int fg = -1, bg = -1;  // not set by the file yet
  for (const ViewLine& line : lines) {
    for (const ViewPiece& piece : line.pieces) {
      if (!piece.text.empty()) {
        out += piece.text;
        continue;
      }
      if (piece.color >= 16)
        bg = piece.color - 16;
      else
        fg = piece.color;
      AppendStateSequence(out, fg, bg);
    }
    if (line.ended) out += "\r\n";
  }
  if (fg >= 0 || bg >= 0) out += "\x1b[0m";
  return out;
}
