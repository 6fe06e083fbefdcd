// The Win32 console: the window of the screen buffer is the PC screen. The
// screen model is drawn into it with WriteConsoleOutputW, a cell with its
// attribute being exactly a PC cell (the attribute bits are the PC's
// colours); keys come from ReadConsoleInputW.
#include <windows.h>

#include <atomic>
#include <deque>
#include <vector>

#include "common/console.h"
#include "common/console_keys-win32.h"
#include "common/cp437.h"
#include "common/signals.h"
#include "common/terminal_console.h"
#include "common/win32_break.h"

namespace {

// Scan lines 5 to 6 of the 8 of a cell.
constexpr DWORD kCursorSize = 25;

// What every way out gives back, also from the control handler and a crash.
HANDLE restoreIn = INVALID_HANDLE_VALUE, restoreOut = INVALID_HANDLE_VALUE;
DWORD restoreInMode = 0;
CONSOLE_CURSOR_INFO restoreCursor{};
WORD restoreAttributes = 7;
volatile LONG restoreArmed = 0;
std::atomic<DWORD> shownCursor{0};  // the cursor as last drawn: X in the low word

// The break key's "^C" when the handler ends the program around a call that
// does not come back: drawn as cells where the cursor was last drawn, as
// everything else on this console, then the cursor to the next row.
void WriteBreakOnConsole() {
  DWORD at = shownCursor;
  COORD pos{static_cast<SHORT>(at & 0xFFFF), static_cast<SHORT>(at >> 16)};
  DWORD done;
  WriteConsoleOutputCharacterW(restoreOut, L"^C", 2, pos, &done);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(restoreOut, &info) && pos.Y < info.srWindow.Bottom)
    SetConsoleCursorPosition(restoreOut, COORD{info.srWindow.Left, static_cast<SHORT>(pos.Y + 1)});
}

void RestoreConsole() {
  if (InterlockedExchange(&restoreArmed, 0) == 0) return;
  SetConsoleMode(restoreIn, restoreInMode);
  SetConsoleCursorInfo(restoreOut, &restoreCursor);
  SetConsoleTextAttribute(restoreOut, restoreAttributes);
}

uint32_t CodePoint(uint8_t ch) {
  const char* g = Cp437Glyph(ch);
  std::wstring wide;
  int n = MultiByteToWideChar(CP_UTF8, 0, g, -1, nullptr, 0);
  wide.resize(n);
  MultiByteToWideChar(CP_UTF8, 0, g, -1, wide.data(), n);
  return wide.empty() ? L' ' : wide[0];
}

class Win32Console : public Console {
 public:
  Win32Console(HANDLE in, HANDLE out, const CONSOLE_SCREEN_BUFFER_INFO& info)
      : model_(info.srWindow.Right - info.srWindow.Left + 1,
               info.srWindow.Bottom - info.srWindow.Top + 1),
        in_(in),
        out_(out),
        origin_{info.srWindow.Left, info.srWindow.Top} {
    for (int b = 0; b < 256; ++b) glyphs_[b] = static_cast<wchar_t>(CodePoint(b));
    restoreIn = in;
    restoreOut = out;
    GetConsoleMode(in, &restoreInMode);
    GetConsoleCursorInfo(out, &restoreCursor);
    restoreAttributes = info.wAttributes;
    InterlockedExchange(&restoreArmed, 1);
    SetTerminalRestorer(RestoreConsole);
    SetBreakWriter(WriteBreakOnConsole);
    // Ctrl-C stays with the control handler; no line editing, no echo, no
    // mouse selection that would stop the program.
    // Window input: a resize arrives among the keys, as SIGWINCH does on Linux.
    SetConsoleMode(in, ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
    startAttributes_ = info.wAttributes;
    cursor_ = info.dwCursorPosition;
    shownCursor = static_cast<DWORD>(static_cast<uint16_t>(cursor_.X)) |
                    static_cast<DWORD>(static_cast<uint16_t>(cursor_.Y)) << 16;
    shown_ = model_.cells;
    for (Cell& c : shown_) c.ch = 0;  // nothing drawn yet
  }
  ~Win32Console() override { Shutdown(); }

  // The screen as it is: its cells, the cursor, and the colours of the cell
  // under the cursor.
  void MakeReady() override {
    // A row at a time: one call may move at most 64 KB.
    std::vector<CHAR_INFO> cells(model_.columns);
    for (int r = 1; r <= model_.rows; ++r) {
      SHORT y = static_cast<SHORT>(origin_.Y + r - 1);
      SMALL_RECT rect{origin_.X, y, static_cast<SHORT>(origin_.X + model_.columns - 1), y};
      if (!ReadConsoleOutputW(out_, cells.data(), COORD{static_cast<SHORT>(model_.columns), 1},
                              COORD{0, 0}, &rect))
        continue;
      for (int c = 1; c <= model_.columns; ++c) {
        const CHAR_INFO& ci = cells[c - 1];
        int byte = ci.Char.UnicodeChar < 128 ? ci.Char.UnicodeChar
                                             : Cp437FromCodePoint(ci.Char.UnicodeChar);
        WORD attr = ci.Attributes;
        // A buffer that was never written (Wine starts so) has the console's colours.
        if (ci.Char.UnicodeChar == 0 && attr == 0) attr = startAttributes_;
        model_.At(c, r) = Cell{static_cast<uint8_t>(byte < 32 ? ' ' : byte),
                               static_cast<uint8_t>(attr & 15), static_cast<uint8_t>((attr >> 4) & 7)};
      }
    }
    shown_ = model_.cells;
    int col = cursor_.X - origin_.X + 1, row = cursor_.Y - origin_.Y + 1;
    model_.GoTo(col < 1 ? 1 : col > model_.columns ? model_.columns : col,
                row < 1 ? 1 : row > model_.rows ? model_.rows : row);
    const Cell& under = model_.At(model_.col, model_.row);
    model_.fg = under.fg;
    model_.bg = under.bg;
  }
  void SetForeground(int color) override { model_.fg = color & 15; }
  void SetBackground(int color) override { model_.bg = color & 7; }
  void ClearScreen() override {
    model_.Clear();
    // Drawn whole: others may have written to the console meanwhile (a shell
    // under Wine writes past the console's buffer).
    for (Cell& c : shown_) c.ch = 0;
    Show();
  }
  void ClearToEndOfLine() override {
    model_.ClearToEndOfLine();
    Show();
  }
  void GoTo(int column, int row) override {
    if (model_.GoTo(column, row)) Show();
  }
  void Pause(int milliseconds) override {
    Show();
    WaitForSingleObject(BreakEvent(), milliseconds);
  }
  void HideCursor() override {
    model_.cursorVisible = false;
    CONSOLE_CURSOR_INFO ci{kCursorSize, FALSE};
    SetConsoleCursorInfo(out_, &ci);
  }
  void ShowCursor() override {
    model_.cursorVisible = true;
    CONSOLE_CURSOR_INFO ci{kCursorSize, TRUE};
    SetConsoleCursorInfo(out_, &ci);
  }
  void Shutdown() override {
    if (shutDown_) return;
    shutDown_ = true;
    Show();
    SetBreakWriter(nullptr);
    SetTerminalRestorer(nullptr);
    RestoreConsole();
  }
  const ScreenModel& Model() const override { return model_; }

 protected:
  void DoWrite(std::string_view text) override {
    for (unsigned char ch : text) {
      if (ch == 7) {
        DWORD done;
        WriteConsoleW(out_, L"\a", 1, &done, nullptr);  // the console's own beep
        continue;
      }
      model_.Put(ch);
    }
    Show();
  }
  int DoReadKey() override {
    Show();
    for (;;) {
      if (!queued_.empty()) {
        int k = queued_.front();
        queued_.pop_front();
        return k;
      }
      HANDLE both[2] = {in_, BreakEvent()};
      // A window resized by hand sends no event on every console (Wine's
      // among them), so the size is also looked at every quarter second.
      DWORD woke = WaitForMultipleObjects(2, both, FALSE, 250);
      if (BreakRequested()) return -1;
      if (woke == WAIT_TIMEOUT) {
        if (FollowWindow()) return kResized;
        continue;
      }
      INPUT_RECORD rec;
      DWORD n = 0;
      if (woke != WAIT_OBJECT_0 || !ReadConsoleInputW(in_, &rec, 1, &n)) {
        RequestBreak();  // the console has gone
        return -1;
      }
      if (n == 1 && rec.EventType == WINDOW_BUFFER_SIZE_EVENT && queued_.empty() && FollowWindow())
        return kResized;
      if (n != 1 || rec.EventType != KEY_EVENT || !rec.Event.KeyEvent.bKeyDown) continue;
      const KEY_EVENT_RECORD& k = rec.Event.KeyEvent;
      // Ctrl-C as a key (processed input off, which Wine may deliver too).
      if (k.uChar.UnicodeChar == 3) {
        RequestBreak();
        return -1;
      }
      PcKey key = PcKeyFromConsoleKey(k.uChar.UnicodeChar, k.wVirtualKeyCode,
                                      k.wVirtualScanCode, k.dwControlKeyState);
      if (key.ch < 0) continue;
      for (int i = 0; i < (k.wRepeatCount ? k.wRepeatCount : 1); ++i) {
        queued_.push_back(key.ch);
        if (key.ch == 0) queued_.push_back(key.scan);
      }
    }
  }
  void DiscardTypeahead() override {
    queued_.clear();
    FlushConsoleInputBuffer(in_);
  }

 private:
  // The model takes the window's size; false when it has not changed.
  bool FollowWindow() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(out_, &info) || info.srWindow.Right < info.srWindow.Left ||
        info.srWindow.Bottom < info.srWindow.Top)
      return false;
    int columns = info.srWindow.Right - info.srWindow.Left + 1;
    int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    if (columns == model_.columns && rows == model_.rows && info.srWindow.Left == origin_.X &&
        info.srWindow.Top == origin_.Y)
      return false;
    model_.Resize(columns, rows);
    origin_ = {info.srWindow.Left, info.srWindow.Top};
    shown_ = model_.cells;
    for (Cell& c : shown_) c.ch = 0;  // the window is drawn anew
    return true;
  }

  // Draws the rows that changed since the last call, then the cursor.
  void Show() {
    for (int r = 1; r <= model_.rows; ++r) {
      size_t from = (r - 1) * model_.columns;
      bool same = true;
      for (int c = 0; c < model_.columns && same; ++c)
        same = model_.cells[from + c] == shown_[from + c];
      if (same) continue;
      std::vector<CHAR_INFO> row(model_.columns);
      for (int c = 0; c < model_.columns; ++c) {
        const Cell& cell = model_.cells[from + c];
        row[c].Char.UnicodeChar = glyphs_[cell.ch];
        row[c].Attributes = static_cast<WORD>(cell.fg | (cell.bg << 4));
        shown_[from + c] = cell;
      }
      SMALL_RECT rect{origin_.X, static_cast<SHORT>(origin_.Y + r - 1),
                      static_cast<SHORT>(origin_.X + model_.columns - 1),
                      static_cast<SHORT>(origin_.Y + r - 1)};
      WriteConsoleOutputW(out_, row.data(), COORD{static_cast<SHORT>(model_.columns), 1},
                          COORD{0, 0}, &rect);
    }
    COORD at{static_cast<SHORT>(origin_.X + model_.col - 1),
             static_cast<SHORT>(origin_.Y + model_.row - 1)};
    if (at.X != cursor_.X || at.Y != cursor_.Y) {
      SetConsoleCursorPosition(out_, at);
      cursor_ = at;
      shownCursor = static_cast<DWORD>(static_cast<uint16_t>(at.X)) |
                      static_cast<DWORD>(static_cast<uint16_t>(at.Y)) << 16;
    }
    // Text written by others after the program (the "Runtime error" line)
    // comes in the current colours.
    WORD attr = static_cast<WORD>(model_.fg | (model_.bg << 4));
    if (attr != shownAttr_) {
      SetConsoleTextAttribute(out_, attr);
      shownAttr_ = attr;
    }
  }

  ScreenModel model_;
  std::vector<Cell> shown_;
  HANDLE in_, out_;
  COORD origin_;
  COORD cursor_;
  WORD startAttributes_;
  WORD shownAttr_ = 0xFFFF;
  wchar_t glyphs_[256];
  std::deque<int> queued_;
  bool shutDown_ = false;
};

}  // namespace

// The console when standard input and output are both the console; without
// one (output redirected, the Task Scheduler), the headless console.
std::unique_ptr<Console> OpenTerminalConsole() {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE), out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE || !GetConsoleMode(in, &mode) ||
      !GetConsoleScreenBufferInfo(out, &info))
    return nullptr;
  if (info.srWindow.Right < info.srWindow.Left || info.srWindow.Bottom < info.srWindow.Top)
    return nullptr;
  return std::make_unique<Win32Console>(in, out, info);
}

std::unique_ptr<Console> OpenStandardStreamsTerminal() { return nullptr; }
