#include "common/console_keys-win32.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

TEST(PcKeyFromConsoleKey, GivesThePcKeyboardsCodes) {
  struct Case {
    const char* what;
    wchar_t ch;
    uint16_t vk, scan;
    uint32_t state;
    int wantCh, wantScan;
  } cases[] = {
      {"letter", L'a', 'A', 0x1E, 0, 'a', 0},
      {"Enter", 13, VK_RETURN, 0x1C, 0, 13, 0},
      {"Escape as Windows gives it", 27, VK_ESCAPE, 0x01, 0, 27, 0},
      {"Escape as Wine gives it", 0, VK_ESCAPE, 0x01, 0, 27, 0},
      {"Ctrl-A", 1, 'A', 0x1E, LEFT_CTRL_PRESSED, 1, 0},
      {"up", 0, VK_UP, 0x48, ENHANCED_KEY, 0, 72},
      {"Delete", 0, VK_DELETE, 0x53, ENHANCED_KEY, 0, 83},
      {"F1", 0, VK_F1, 0x3B, 0, 0, 59},
      {"Shift-F1", 0, VK_F1, 0x3B, SHIFT_PRESSED, 0, 84},
      {"Alt-F10", 0, VK_F10, 0x44, LEFT_ALT_PRESSED, 0, 113},
      {"F12", 0, VK_F12, 0x58, 0, 0, 134},
      {"Ctrl-left", 0, VK_LEFT, 0x4B, RIGHT_CTRL_PRESSED | ENHANCED_KEY, 0, 115},
      {"Alt-X", L'x', 'X', 0x2D, LEFT_ALT_PRESSED, 0, 45},
      {"Alt-1", L'1', '1', 0x02, LEFT_ALT_PRESSED, 0, 120},
      {"AltGr gives the layout's character", L'@', 'Q', 0x10,
       RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED, '@', 0},
      {"Backspace", 8, VK_BACK, 0x0E, 0, 8, 0},
      {"Backspace as Wine may give it", 127, VK_BACK, 0x0E, 0, 8, 0},
      {"Shift-Tab", 9, VK_TAB, 0x0F, SHIFT_PRESSED, 0, 15},
      {"e acute through CP437", 0xE9, 0, 0, 0, 130, 0},
      {"a line character", 0x2550, 0, 0, 0, 205, 0},
      {"not in CP437", 0x20AC, 0, 0, 0, -1, 0},
      {"Shift alone", 0, VK_SHIFT, 0x2A, SHIFT_PRESSED, -1, 0},
      {"a dead key (its scan code is Enter's number)", 0, VK_OEM_6, 0x0D, 0, -1, 0},
      {"Ctrl with a letter key that makes nothing", 0, VK_OEM_PLUS, 0x0D, LEFT_CTRL_PRESSED, -1, 0},
      {"Ctrl-@", 0, '2', 0x03, LEFT_CTRL_PRESSED, 0, 3},
  };
  for (const Case& c : cases) {
    PcKey k = PcKeyFromConsoleKey(c.ch, c.vk, c.scan, c.state);
    EXPECT_EQ(k.ch, c.wantCh) << c.what;
    if (c.wantCh == 0) {
      EXPECT_EQ(k.scan, c.wantScan) << c.what;
    }
  }
}

}  // namespace
