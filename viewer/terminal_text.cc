#include "viewer/terminal_text.h"

#include "common/cp437.h"
#include "common/pc_colors.h"

std::string TerminalText(const std::vector<ViewLine>& lines) {
  std::string out;
  bool colored = false;
  for (const ViewLine& line : lines) {
    for (const ViewPiece& piece : line.pieces) {
      if (piece.text.empty()) {
        int sgr = piece.color >= 16 ? SgrBackground(piece.color - 16) : SgrForeground(piece.color);
        out.append("\x1b[").append(std::to_string(sgr)).append("m");
        colored = true;
      } else {
        AppendCp437AsUtf8(out, piece.text);
      }
    }
    if (line.ended) out += '\n';
  }
  if (colored) out += "\x1b[0m";
  return out;
}
