#include "common/memory_console.h"

#include "common/signals.h"

void MemoryConsole::MakeReady() {
  const Cell& c = model_.At(model_.col, model_.row);
  model_.fg = c.fg;
  model_.bg = c.bg & 7;
}

void MemoryConsole::DoWrite(std::string_view text) {
  for (size_t p = text.find('\a'); p != std::string_view::npos; p = text.find('\a', p + 1)) ++beeps;
  model_.PutText(text);
}

int MemoryConsole::DoReadKey() {
  if (keys.empty()) {
    RequestBreak();
    return -1;
  }
  int k = keys.front();
  keys.pop_front();
  if (k == kResized && !sizes_.empty()) {
    auto [columns, rows] = sizes_.front();
    sizes_.pop_front();
    model_.Resize(columns, rows);
    for (Cell& cell : model_.cells) cell.ch = '#';
    return k;
  }
  if (k == 3) {
    RequestBreak();
    return -1;
  }
  return k;
}
