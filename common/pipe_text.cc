#include "common/pipe_text.h"

#include "common/console.h"

int PipeCodeColor(std::string_view code) {
  if (code.size() != 2 || code[0] < '0' || code[0] > '9' || code[1] < '0' || code[1] > '9') return -1;
  int n = (code[0] - '0') * 10 + (code[1] - '0');
  return n <= 23 ? n : -1;
}

void WritePiped(Console& console, std::string_view text, bool endLine) {
  std::string_view rest = text.substr(0, kPipeTextMax);
  for (size_t p = rest.find('|'); p != std::string_view::npos; p = rest.find('|')) {
    std::string_view code = rest.substr(p + 1, 2);
    if (p > 0) console.Write(rest.substr(0, p));
    int color = PipeCodeColor(code);
    if (color >= 16)
      console.SetBackground(color - 16);
    else if (color >= 0)
      console.SetForeground(color);
    rest = rest.substr(std::min(rest.size(), p + 3));
  }
  if (!rest.empty()) console.Write(rest);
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
