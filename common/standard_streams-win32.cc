#include "common/standard_streams.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/win32_text.h"

// The C runtime's text mode would turn LF into CR LF and stop reading at
// byte 26.
void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

namespace {

DWORD originalOutMode;
void RestoreOutMode() { SetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), originalOutMode); }

enum class Output { kBytes, kEscapes, kAttributes };

// What standard output is: a file or a pipe; a console that takes escapes
// (Windows 10 and later, switched to them once); or an older console.
Output StandardOutput() {
  static const Output kind = [] {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode;
    if (out == INVALID_HANDLE_VALUE || !GetConsoleMode(out, &mode)) return Output::kBytes;
    if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return Output::kEscapes;
    if (!SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return Output::kAttributes;
    originalOutMode = mode;
    std::atexit(RestoreOutMode);
    // A console may take the mode and still show the escapes as text (Wine's
    // does): a reset that moves the cursor was shown, so it is taken back.
    CONSOLE_SCREEN_BUFFER_INFO before, after;
    DWORD put;
    if (GetConsoleScreenBufferInfo(out, &before) && WriteConsoleW(out, L"\x1b[0m", 4, &put, nullptr) &&
        GetConsoleScreenBufferInfo(out, &after) &&
        (after.dwCursorPosition.X != before.dwCursorPosition.X ||
         after.dwCursorPosition.Y != before.dwCursorPosition.Y)) {
      SetConsoleCursorPosition(out, before.dwCursorPosition);
      RestoreOutMode();
      return Output::kAttributes;
    }
    return Output::kEscapes;
  }();
  return kind;
}

bool WriteConsoleText(HANDLE out, std::string_view utf8) {
  std::wstring wide = WideFromUtf8(utf8);
  size_t done = 0;
  while (done < wide.size()) {
    DWORD want = wide.size() - done > 8192 ? 8192 : static_cast<DWORD>(wide.size() - done), put = 0;
    if (!WriteConsoleW(out, wide.data() + done, want, &put, nullptr) || put == 0) return false;
    done += put;
  }
  return true;
}

// An SGR colour (red first) as a console colour (blue first).
WORD ConsoleColour(int ansi) {
  return static_cast<WORD>(((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2));
}

// The escapes' colours as attributes: ESC [ ... m sets them, every other
// escape is left out; the console's own colours come back at the end.
bool WriteWithAttributes(HANDLE out, std::string_view text) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  WORD original = GetConsoleScreenBufferInfo(out, &info) ? info.wAttributes : 7;
  // Bold is kept apart, as a terminal keeps it: it brightens any colour.
  WORD fg = original & 15, bg = (original >> 4) & 15;
  bool bold = false;
  bool ok = true;
  size_t i = 0;
  while (ok && i < text.size()) {
    size_t esc = text.find('\x1b', i);
    if (esc == std::string_view::npos) esc = text.size();
    if (esc > i) ok = WriteConsoleText(out, text.substr(i, esc - i));
    if (esc == text.size()) break;
    size_t end = esc + 1;
    if (end < text.size() && text[end] == '[') {
      ++end;
      while (end < text.size() && (text[end] < 0x40 || text[end] > 0x7e)) ++end;
    }
    if (end >= text.size()) break;
    if (text[esc + 1] == '[' && text[end] == 'm') {
      std::string params(text.substr(esc + 2, end - esc - 2));
      size_t p = 0;
      while (p <= params.size()) {
        size_t semi = params.find(';', p);
        if (semi == std::string::npos) semi = params.size();
        int v = std::atoi(params.substr(p, semi - p).c_str());
        if (v == 0) fg = original & 15, bg = (original >> 4) & 15, bold = false;
        else if (v == 1) bold = true;
        else if (v == 22) bold = false;
        else if (v >= 30 && v <= 37) fg = ConsoleColour(v - 30);
        else if (v >= 90 && v <= 97) fg = ConsoleColour(v - 90) | FOREGROUND_INTENSITY;
        else if (v == 39) fg = original & 15;
        else if (v >= 40 && v <= 47) bg = ConsoleColour(v - 40);
        else if (v == 49) bg = (original >> 4) & 15;
        p = semi + 1;
      }
      SetConsoleTextAttribute(out, static_cast<WORD>(fg | (bold ? FOREGROUND_INTENSITY : 0) | (bg << 4)));
    }
    i = end + 1;
  }
  SetConsoleTextAttribute(out, original);
  return ok;
}

}  // namespace

bool StandardOutputShowsColour() { return StandardOutput() != Output::kBytes; }

bool WriteStandardOutputText(std::string_view text) {
  Output kind = StandardOutput();
  if (kind == Output::kBytes)
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
           std::fflush(stdout) == 0;
  std::fflush(stdout);
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  return kind == Output::kEscapes ? WriteConsoleText(out, text) : WriteWithAttributes(out, text);
}
