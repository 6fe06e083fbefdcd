// The line editor of the commands A, B and C.
#pragma once

#include <cstddef>
#include <string>

class Console;
struct ScreenView;

// Reads up to maxLength printable characters (32 to 255) with echo in the
// current colour, until Enter or Escape; Backspace takes back the last one.
// After Escape the answer is empty; what was typed stays on screen. view is
// the screen while it waits, answer among it.
void ReadLineField(Console& console, size_t maxLength, std::string& answer,
                   const ScreenView& view);
