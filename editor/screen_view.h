// What the editor's screen shows while it waits for a key, so that it can be
// drawn again whole when the terminal changes size, and the size it needs.
#pragma once

#include <string>
#include <string_view>

#include "common/settings.h"
#include "editor/menu_screen.h"

class Console;

struct ScreenView {
  const BulletinSettings& settings;
  char command = 0;                     // the letter after the command prompt, once chosen
  std::string_view prompt;              // the open entry's prompt on the input row; empty for none
  const std::string* answer = nullptr;  // what has been typed after it
  bool palette = false;                 // the palette row of a colour entry shows
};

// 80 columns and the rows down to the palette row.
inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = kPaletteRow;

// The line shown instead of the menu on a smaller screen.
std::string TooSmallLine(int columns, int rows);

// While the screen is smaller than the editor needs: that line alone, and
// keys do nothing until the screen has grown (the break key still ends the
// program).
void WaitForRoom(Console& console);

// The whole screen as view has it, once there is room: the menu, the command
// row, the open entry with what has been typed, the cursor after it.
void RedrawScreen(Console& console, const ScreenView& view);
