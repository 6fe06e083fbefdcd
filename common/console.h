// The PC text screen and keyboard as both programs use them. Realisations:
// the real terminal (terminal_console), a headless one for cron and CI
// (headless_console), and an in-memory screen for tests (memory_console).
#pragma once

#include <string_view>

#include "common/screen_model.h"

class Console {
 public:
  virtual ~Console() = default;

  // First thing in each program: the current colours become those of the
  // cell under the cursor; nothing is cleared.
  virtual void MakeReady() = 0;
  virtual void SetForeground(int color) = 0;  // 0 to 15
  virtual void SetBackground(int color) = 0;  // 0 to 7

  // CP437 text; 13, 10, 8 and 7 act instead of showing.
  void Write(std::string_view text) {
    DoWrite(text);
    CheckBreak();
  }
  void Write(char c) { Write(std::string_view(&c, 1)); }
  void EndLine() { Write("\r\n"); }

  virtual void ClearScreen() = 0;
  virtual void ClearToEndOfLine() = 0;
  virtual void GoTo(int column, int row) = 0;  // outside the screen: no move
  int Column() const { return Model().col; }
  int Row() const { return Model().row; }

  // A key's character, or 0 and then the scan code of a key that has none.
  // kResized instead when the screen changed size while the program waited
  // (perhaps back to the size it had): model() has the size now, and what the
  // screen shows is unknown. A 0 and its scan code are never split by one.
  static constexpr int kResized = 256;
  int ReadKey() {
    int key = DoReadKey();
    CheckBreak();
    return key;
  }
  virtual void Pause(int milliseconds) = 0;
  virtual void HideCursor() = 0;
  virtual void ShowCursor() = 0;

  // Gives the terminal back before the program ends, whichever way: line
  // settings, a visible cursor, default colours. The screen's content stays.
  virtual void Shutdown() = 0;

  virtual const ScreenModel& Model() const = 0;

  // Puts what has been written on the screen itself now, before the program
  // waits on something else (a file operation that may hang).
  virtual void Flush() {}

  // For a sysop who does not watch the screen. Notice: a line that reports
  // an input passed over or unused (most also shown). StartReport: whatever
  // is written from here until the program ends says why it ends. A console
  // nobody watches that keeps quiet otherwise passes these on; a screen has
  // shown them.
  virtual void Notice(std::string_view /*plainText*/) {}
  virtual void StartReport() {}

  // The break key's way out: "^C", then the program ends with status 255.
  [[noreturn]] void EndWithBreak();

 protected:
  virtual void DoWrite(std::string_view text) = 0;
  // May return -1 when woken by the break key.
  virtual int DoReadKey() = 0;
  virtual void DiscardTypeahead() = 0;

 private:
  void CheckBreak();
};
