// Keys as the editor's input routines take them.
#pragma once

class Console;
struct ScreenView;

inline constexpr int kBackspace = 8;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;

// The next key that has a character. A special key (0, then its scan code)
// is dropped whole, so an arrow key never counts as the letter its scan code
// happens to be (Up would be H). When the screen changes size meanwhile, it
// is drawn again as view has it.
int ReadTypedKey(Console& console, const ScreenView& view);
