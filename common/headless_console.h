// The console without a terminal (cron, timers, CI): the screen's lines go
// to standard error as plain text, keys come from standard input, and the
// end of standard input acts as the break key. A quiet one (the generator's,
// whose clean run has nothing to say) sends only its notices, each as
// "NAME: text", and the report a program ends with.
#pragma once

#include <memory>
#include <string>

#include "common/console.h"
#include "common/key_decoder.h"

class HeadlessConsole : public Console {
 public:
  HeadlessConsole(int inFd, int outFd);
  HeadlessConsole(int inFd, int outFd, std::string quietName);

  void MakeReady() override {}
  void SetForeground(int color) override { model_.fg = color & 15; }
  void SetBackground(int color) override { model_.bg = color & 7; }
  void ClearScreen() override;
  void ClearToEndOfLine() override;
  void GoTo(int column, int row) override;
  void Pause(int milliseconds) override;
  void HideCursor() override { model_.cursorVisible = false; }
  void ShowCursor() override { model_.cursorVisible = true; }
  void Shutdown() override;
  const ScreenModel& model() const override { return model_; }
  void Flush() override;
  void Notice(std::string_view plainText) override;
  void StartReport() override { quiet_ = false; }

 protected:
  void DoWrite(std::string_view text) override;
  int DoReadKey() override;
  void DiscardTypeahead() override { decoder_.Discard(); }

 private:
  void EmitLine();  // the current row as one line of text

  ScreenModel model_;
  FdByteSource in_;
  KeyDecoder decoder_{KeySource::kScript};
  int out_fd_;
  std::string pending_;  // UTF-8 not yet written
  bool dirty_ = false;   // the current row has text not yet emitted
  std::string quietName_;
  bool quiet_ = false;  // screen lines are kept, not sent
};
