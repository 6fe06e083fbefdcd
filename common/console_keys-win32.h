// A key event of the Win32 console as the PC keyboard gives it: a CP437
// character, or 0 and a scan code for a key without one; Windows only.
#pragma once

#include <cstdint>

struct PcKey {
  int ch = -1;    // 0 to 255; -1: the event gives no key (a shift key, a character not in CP437)
  int scan = 0;   // the scan code that follows a 0
};

// unicodeChar, virtualKey, scanCode and controlState as KEY_EVENT_RECORD has them.
PcKey PcKeyFromConsoleKey(wchar_t unicodeChar, uint16_t virtualKey, uint16_t scanCode,
                          uint32_t controlState);
