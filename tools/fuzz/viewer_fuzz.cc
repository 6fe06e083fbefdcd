// The viewer over any bulletin file: read through the file layer, split into
// lines and written in each of its three forms.
#include "common/memory_disk.h"
#include "tools/fuzz/fuzz_targets.h"
#include "viewer/ansi_file.h"
#include "viewer/html_page.h"
#include "viewer/read_input.h"
#include "viewer/terminal_text.h"
#include "viewer/view_lines.h"

namespace {

// The terminal form may hold no control byte but its own line ends and SGR
// sequences, and no C1 control, so a file cannot drive the terminal.
void CheckTerminalSafe(const std::string& out) {
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = out[i];
    if (c == 0x1b) {
      FuzzCheck(i + 1 < out.size() && out[i + 1] == '[', "an escape that is not a colour");
      size_t j = i + 2;
      while (j < out.size() && ((out[j] >= '0' && out[j] <= '9') || out[j] == ';')) ++j;
      FuzzCheck(j < out.size() && out[j] == 'm', "an escape sequence that is not a colour");
      i = j;
      continue;
    }
    FuzzCheck(c >= 0x20 || c == '\n', "a control byte reaches the terminal");
    FuzzCheck(c != 0x7f, "DEL reaches the terminal");
    if (c == 0xc2 && i + 1 < out.size())
      FuzzCheck(static_cast<unsigned char>(out[i + 1]) > 0x9f, "a C1 control reaches the terminal");
  }
}

}  // namespace

void FuzzViewer(const uint8_t* data, size_t size) {
  MemoryDisk disk;
  disk.Put("VORNEDAL.MSG", FuzzBytes(data, size));
  std::string file;
  FuzzCheck(ReadWholeFile(disk, "VORNEDAL.MSG", &file) == 0, "the bulletin cannot be read");
  FuzzCheck(file == FuzzBytes(data, size), "read other bytes");
  std::vector<ViewLine> lines = SplitViewLines(file);
  CheckTerminalSafe(TerminalText(lines));
  HtmlPage(lines, "VORNEDAL.MSG");
  AnsiFile(lines);
}

std::vector<std::string> ViewerSeeds() {
  return {
      "\r\n      |09\xda\xc4\xc4\xbf\r\n      |09\xb3|03 Calls |11    12|09\xb3\r\n",
      "|1|2|||x|99|23|16text`07|\r|\n|15\x1a after the end",
      std::string("\x1b[2J\x07\x08\x7f\x9b\x00\x01\r\n", 10) + std::string(300, '\xdb'),
      "no line end |",
  };
}
