// WritePiped and VisibleText over any text. The first byte picks whether the
// line is ended; the rest is the text.
#include <string>

#include "common/memory_console.h"
#include "common/pipe_text.h"
#include "tools/fuzz/fuzz_targets.h"

namespace {

// The memory screen, keeping every piece of text the writer hands it.
class RecordingConsole : public MemoryConsole {
 public:
  std::string written;

 protected:
  void DoWrite(std::string_view text) override {
    written.append(text);
    MemoryConsole::DoWrite(text);
  }
};

}  // namespace

void FuzzPipeText(const uint8_t* data, size_t size) {
  if (size == 0) return;
  bool endLine = data[0] & 1;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::string visible = VisibleText(text);
  FuzzCheck(visible.size() <= std::min(text.size(), kPipeTextMax),
            "visible text longer than the text");

  RecordingConsole console;
  WritePiped(console, text, endLine);
  const ScreenModel& m = console.Model();
  FuzzCheck(m.col >= 1 && m.col <= 80 && m.row >= 1 && m.row <= 25, "cursor off the screen");
  FuzzCheck(m.fg >= 0 && m.fg < 16 && m.bg >= 0 && m.bg < 8, "a colour out of range");

  // Without backquotes (codes only to VisibleText), what reaches the screen
  // is exactly the visible text: the width the layout counts is the width shown.
  if (text.substr(0, kPipeTextMax).find('`') == std::string_view::npos) {
    std::string shown = console.written;
    if (endLine) {
      FuzzCheck(shown.size() >= 2 && shown.compare(shown.size() - 2, 2, "\r\n") == 0,
                "no line end");
      shown.resize(shown.size() - 2);
    }
    FuzzCheck(shown == visible, "the text shown differs from the visible text");
  }
}

std::vector<std::string> PipeTextSeeds() {
  return {
      std::string("\x01") + "|09VORNEDAL v1.00",
      std::string("\x00", 1) + "|04Error accessing |13C:\\TG\\AREA.FB|04 - skipping.",
      std::string("\x01") + "|1|2|||x|99|23|16text`07|",
      std::string("\x00", 1) + std::string(300, 'x') + "|12",
      std::string("\x01") + "\r\n\b\x07|15" + std::string(90, '\xcd'),
  };
}
