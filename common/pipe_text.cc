#include "common/pipe_text.h"

#include <algorithm>

#include "common/console.h"

int PipeCodeColor(std::string_view code) {
  if (code.size() != 2 || code[0] < '0' || code[0] > '9' || code[1] < '0' || code[1] > '9') return -1;
  int n = (code[0] - '0') * 10 + (code[1] - '0');
  return n <= 23 ? n : -1;
}

void SplitPiped(std::string_view text, const std::function<void(std::string_view)>& shown,
                const std::function<void(int)>& code) {
  std::string_view rest = text;
  for (size_t p = rest.find('|'); p != std::string_view::npos; p = rest.find('|')) {
    if (p > 0) shown(rest.substr(0, p));
    code(PipeCodeColor(rest.substr(p + 1, 2)));
    rest = rest.substr(std::min(rest.size(), p + 3));
  }
  if (!rest.empty()) shown(rest);
}

void WritePiped(Console& console, std::string_view text, bool endLine) {
  SplitPiped(
      text.substr(0, kPipeTextMax), [&](std::string_view s) { console.Write(s); },
      [&](int color) {
        if (color >= 16)
          console.SetBackground(color - 16);
        else if (color >= 0)
          console.SetForeground(color);
      });
  if (endLine) console.EndLine();
}

std::string VisibleText(std::string_view text) {
  std::string out;
  text = text.substr(0, kPipeTextMax);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '|' || text[i] == '`')
      i += 2;
    else
      out.push_back(text[i]);
  }
  return out;
}
