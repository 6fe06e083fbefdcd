// The in-memory screen: the model alone, with keys from a script. When the
// script runs out, reading a key acts as the break key. A resize stands in
// the script like a key.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "common/console.h"

class MemoryConsole : public Console {
 public:
  explicit MemoryConsole(int columns = 80, int rows = 25) : model_(columns, rows) {}

  void MakeReady() override;
  void SetForeground(int color) override { model_.fg = color & 15; }
  void SetBackground(int color) override { model_.bg = color & 7; }
  void ClearScreen() override { model_.Clear(); }
  void ClearToEndOfLine() override { model_.ClearToEndOfLine(); }
  void GoTo(int column, int row) override { model_.GoTo(column, row); }
  void Pause(int milliseconds) override { pauses.push_back(milliseconds); }
  void HideCursor() override { model_.cursorVisible = false; }
  void ShowCursor() override { model_.cursorVisible = true; }
  void Shutdown() override { shutdowns++; }
  const ScreenModel& model() const override { return model_; }
  ScreenModel& mutable_model() { return model_; }

  // Keys to deliver, each an int as ReadKey returns it.
  std::deque<int> keys;
  void Type(std::string_view text) {
    for (unsigned char c : text) keys.push_back(c);
  }
  // When the script reaches it, the screen takes this size, its cells are
  // scribbled over as a terminal might leave them, and ReadKey returns kResized.
  void Resize(int columns, int rows) {
    keys.push_back(kResized);
    sizes_.push_back({columns, rows});
  }
  std::vector<int> pauses;
  int beeps = 0;
  int shutdowns = 0;

 protected:
  void DoWrite(std::string_view text) override;
  int DoReadKey() override;
  void DiscardTypeahead() override {
    keys.clear();
    sizes_.clear();
  }

 private:
  ScreenModel model_;
  std::deque<std::pair<int, int>> sizes_;
};
