#include "common/console_keys-win32.h"

#include <windows.h>

#include "common/cp437.h"

namespace {

constexpr uint32_t kAlt = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;
constexpr uint32_t kCtrl = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;

bool IsShiftKey(uint16_t vk) {
  switch (vk) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_CAPITAL: case VK_NUMLOCK:
    case VK_SCROLL: case VK_LWIN: case VK_RWIN: case VK_APPS:
    case VK_LSHIFT: case VK_RSHIFT: case VK_LCONTROL: case VK_RCONTROL: case VK_LMENU:
    case VK_RMENU:
      return true;
    default:
      return false;
  }
}

// A key that types a character when it has one: without one (a dead key
// of the layout, a combination that makes none) it is no key at all.
bool IsCharacterKey(uint16_t vk) {
  return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || vk == VK_SPACE ||
         (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE) || (vk >= VK_OEM_1 && vk <= VK_OEM_102);
}

// The extended BIOS codes of the function keys and the cursor keys with a
// shift key held; the console gives the plain key's scan code.
int ShiftedScan(uint16_t vk, uint16_t scan, uint32_t state) {
  bool shift = state & SHIFT_PRESSED, ctrl = state & kCtrl, alt = state & kAlt;
  if (vk >= VK_F1 && vk <= VK_F10) {
    int n = vk - VK_F1;
    if (alt) return 0x68 + n;
    if (ctrl) return 0x5E + n;
    if (shift) return 0x54 + n;
    return 0x3B + n;
  }
  if (vk == VK_F11 || vk == VK_F12) {
    int n = vk - VK_F11;
    if (alt) return 0x8B + n;
    if (ctrl) return 0x89 + n;
    if (shift) return 0x87 + n;
    return 0x85 + n;
  }
  if (ctrl) {
    switch (vk) {
      case VK_LEFT: return 0x73;
      case VK_RIGHT: return 0x74;
      case VK_END: return 0x75;
      case VK_NEXT: return 0x76;
      case VK_HOME: return 0x77;
      case VK_PRIOR: return 0x84;
    }
  }
  return scan;
}

}  // namespace

PcKey PcKeyFromConsoleKey(wchar_t unicodeChar, uint16_t virtualKey, uint16_t scanCode,
                          uint32_t controlState) {
  PcKey key;
  if (IsShiftKey(virtualKey)) return key;
  bool alt = controlState & kAlt, ctrl = controlState & kCtrl;
  // Alt with a letter or a digit is a key without a character; AltGr (Alt
  // with Ctrl) gives the character of the keyboard layout.
  if (alt && !ctrl) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') return PcKey{0, scanCode};
    if (virtualKey >= '1' && virtualKey <= '9') return PcKey{0, 0x78 + (virtualKey - '1')};
    if (virtualKey == '0') return PcKey{0, 0x81};
  }
  if (virtualKey == VK_TAB && (controlState & SHIFT_PRESSED)) return PcKey{0, 15};
  // Backspace is 8 (Wine may give a terminal's 127); Ctrl-Backspace stays 127.
  if (virtualKey == VK_BACK && unicodeChar == 127 && !ctrl) return PcKey{8, 0};
  if (unicodeChar == 0) {
    // Windows gives Escape its character 27; Wine gives it none.
    if (virtualKey == VK_ESCAPE) return PcKey{27, 0};
    if (ctrl && virtualKey == '2') return PcKey{0, 3};  // Ctrl-@, as the PC gives it
    if (scanCode == 0 || IsCharacterKey(virtualKey)) return key;
    return PcKey{0, ShiftedScan(virtualKey, scanCode, controlState)};
  }
  if (unicodeChar < 128) return PcKey{static_cast<int>(unicodeChar), 0};
  int byte = Cp437FromCodePoint(unicodeChar);
  if (byte < 0) return key;
  return PcKey{byte, 0};
}
