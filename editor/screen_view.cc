#include "editor/screen_view.h"

#include "common/console.h"

std::string TooSmallLine(int columns, int rows) {
  return "Terminal is " + std::to_string(columns) + "x" + std::to_string(rows) +
         "; VORNEDAL Config needs at least " + std::to_string(kScreenColumns) + "x" +
         std::to_string(kScreenRows) + ".";
}

void WaitForRoom(Console& console) {
  while (console.model().columns < kScreenColumns || console.model().rows < kScreenRows) {
    console.SetForeground(kItemTextColor);
    console.ClearScreen();
    console.Write(TooSmallLine(console.model().columns, console.model().rows));
    while (console.ReadKey() != Console::kResized) {
    }
  }
}

void RedrawScreen(Console& console, const ScreenView& view) {
  WaitForRoom(console);
  DrawMenuScreen(console, view.settings);
  ClearRow(console, kCommandRow);
  ShowPrompt(console, kPromptColor, kAnswerColor, kCommandPrompt);
  if (view.command) {
    console.Write(view.command);
    console.EndLine();
  }
  if (view.palette) DrawPaletteRow(console);
  if (!view.prompt.empty()) {
    console.GoTo(1, kInputRow);
    ShowPrompt(console, kPromptColor, kAnswerColor, view.prompt);
    if (view.answer) console.Write(*view.answer);
  }
}
