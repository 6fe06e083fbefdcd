// Names, paths and texts from a board file or the command line, quoted in a
// line for the sysop's terminal (a report, a "vornedal: " line, a Runtime
// error line): their control bytes are shown as <1B>, two hex digits in
// angle brackets that no DOS name can hold, so no name can set the
// terminal's title, fill its clipboard or clear it. The console screen has
// rules of its own; the bulletin and the other outputs keep their bytes.
#pragma once

#include <string>
#include <string_view>

// What the quoted bytes are, which decides what counts as a control.
enum class QuotedBytes {
  kRaw,    // written to the terminal byte for byte: 0-31, 127 and 128-159
  kUtf8,   // UTF-8 text: 0-31, 127, and the controls U+0080-U+009F or a
           // stray byte 128-159, which a terminal of 8-bit controls obeys
  kCp437,  // a DOS text about to be shown by its glyphs (Cp437ToUtf8),
           // which 128-159 become: 0-31 and 127
};

std::string TerminalSafe(std::string_view text, QuotedBytes bytes);
