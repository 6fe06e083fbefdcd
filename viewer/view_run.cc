#include "viewer/view_run.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "common/board_owner.h"
#include "common/disk_interface.h"
#include "common/io_error.h"
#include "common/plan_facts.h"
#include "common/terminal_safe.h"
#include "viewer/ansi_file.h"
#include "viewer/export_date.h"
#include "viewer/html_page.h"
#include "viewer/page_title.h"
#include "viewer/png_picture.h"
#include "viewer/read_input.h"
#include "viewer/sauce_record.h"
#include "viewer/terminal_text.h"
#include "viewer/view_lines.h"

namespace {

// The last component of a name as given, for the export's title.
std::string BaseName(const std::string& name) {
  size_t cut = name.find_last_of("/\\");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

// The ANSI export, with its SAUCE record unless asked not to.
std::string AnsiExport(const std::vector<ViewLine>& lines, const ViewOptions& options,
                       const std::string& title, int64_t written) {
  std::string ansi = AnsiFile(lines);
  if (!options.sauce) return ansi;
  SauceInfo info;
  info.title = SauceTitle(title);
  info.date = ExportDate(written);
  info.lines = static_cast<uint16_t>(lines.size() > 65535 ? 65535 : lines.size());
  return WithSauce(ansi, info);
}

// The rows a cursor movement in the text may add: the bulletin's bytes pass
// into the ANSI export as they are, so an escape byte and "[5000B" (down)
// or "[5000H" (to a row) there move the renderer's cursor. Either adds at
// most its first number.
uint64_t RowsMovedBy(std::string_view text, size_t* pos) {
  size_t i = *pos + 2;
  uint64_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    n = std::min<uint64_t>(n * 10 + (text[i] - '0'), 1u << 30);
  while (i < text.size() && i < *pos + 16 && !std::isalpha(static_cast<unsigned char>(text[i])))
    ++i;
  if (i >= text.size()) return 0;
  *pos = i;
  char command = text[i];
  return command == 'B' || command == 'H' || command == 'f' ? std::max<uint64_t>(n, 1) : 0;
}

// At least as many rows as the renderer gives the picture: it goes on to the
// next row after 80 columns, after a line's end, and where the text moves
// its cursor down.
uint64_t PictureRows(const std::vector<ViewLine>& lines) {
  uint64_t rows = 0;
  for (const ViewLine& line : lines) {
    uint64_t columns = 0;
    for (const ViewPiece& piece : line.pieces)
      for (size_t i = 0; i < piece.text.size(); ++i) {
        char c = piece.text[i];
        if (c == '\x1b' && i + 1 < piece.text.size() && piece.text[i + 1] == '[')
          rows += RowsMovedBy(piece.text, &i);
        else
          columns += c == '\t' ? 8 : 1;
      }
    rows += 1 + columns / 80;
  }
  return rows;
}

struct Run {
  ViewResult result;
  void Fail(int status, const std::string& name, const std::string& why) {
    result.status = status;
    result.err += "vornedal-view: " + TerminalSafe(name, QuotedBytes::kUtf8) + ": " + why + "\n";
  }
};

// Why a name cannot be read or written: a folder says so, whatever the
// disk's code.
std::string Why(DiskInterface& disk, const std::string& name, int code) {
  FileStat st;
  bool there = disk.Stat(name, &st) == 0;
  if (there && st.type == FileStat::kFolder) return "Is a directory";
  if (there && st.type == FileStat::kFifo && code == kDriveNotReady)
    return FailureText(code) + " (a FIFO that nobody reads)";
  return FailureText(code);
}

// A file or folder a run as root refuses (board_owner.h): its one line.
bool Refused(Run& run) {
  std::string refusal = PendingRefusal();
  if (refusal.empty()) return false;
  run.result.status = kRefusedStatus;
  run.result.err += refusal + "\n";
  return true;
}

// Why the file to show cannot be read: a link on its way that the link rule
// does not follow is named with its owner, as vornedal-check names it.
std::string WhyNotRead(DiskInterface& disk, const std::string& name, int code) {
  if (code == kAccessDenied) {
    PlanFacts facts;
    if (disk.WalkTo(name, &facts) == ReplacePlan::kLinkRefused)
      return "the link " + facts.link + " (to " + facts.pointsTo + ") belongs to " +
             UserWords(facts.linkOwner) +
             ": a link is followed only when it belongs to the user running vornedal-view or to "
             "root";
  }
  return FailureText(code);
}

void View(const ViewHost& host, const ViewOptions& options, Run& run) {
  if (options.mode == ViewMode::kPng && !kHavePngPicture) {
    run.result.status = kViewWrongUsage;
    run.result.err = "vornedal-view: --png: " + PngPicture("", nullptr) + "\n";
    return;
  }
  DiskInterface& disk = host.disk;
  bool fromStdin = options.file == "-";
  std::string input = fromStdin ? "standard input" : options.file;
  std::string bytes;
  int64_t written = host.now;
  int code = 0;
  if (fromStdin) {
    code = host.readStandardInput(&bytes, kMaxBulletinBytes);
  } else {
    // Its type for a clear word on a folder, its size before it is read,
    // its time for the export's date: a look that fails ends the run.
    FileStat st;
    code = disk.Stat(options.file, &st);
    if (!code && st.type == FileStat::kFolder) {
      run.Fail(kViewFailed, input, "Is a directory");
      return;
    }
    if (!code && st.type == FileStat::kFile && st.size > kMaxBulletinBytes) code = kTooLarge;
    if (!code) code = ReadWholeFile(disk, options.file, &bytes, kMaxBulletinBytes);
    written = st.modified;
  }
  if (code == kTooLarge) {
    run.Fail(kViewTooLarge, input, "File too large (the viewer takes at most 16 MiB)");
    return;
  }
  if (code) {
    if (Refused(run)) return;
    run.Fail(kViewFailed, input, WhyNotRead(disk, options.file, code));
    return;
  }

  std::vector<ViewLine> lines = SplitViewLines(bytes);
  std::string title = fromStdin ? "VORNEDAL bulletin" : BaseName(options.file);
  std::string out;
  std::string target = options.outputFile;
  switch (options.mode) {
    case ViewMode::kTerminal: out = TerminalText(lines); break;
    case ViewMode::kAnsi: out = AnsiExport(lines, options, title, written); break;
    case ViewMode::kHtml: {
      std::string pageTitle = PageTitle(lines, title);
      std::optional<int64_t> made;
      if (options.footer) made = written;
      out = HtmlPage(lines, pageTitle, made, BoxBoardName(lines));
      break;
    }
    case ViewMode::kPng: {
      target = options.pngFile;
      uint64_t rows = PictureRows(lines);
      if (rows > kMaxPictureRows) {
        run.Fail(kViewTooLarge, input,
                 std::to_string(rows) + " rows are too many for a picture (at most " +
                     std::to_string(kMaxPictureRows) + ", " +
                     std::to_string(kMaxPictureRows * kPictureCellHeight) + " pixels)");
        return;
      }
      std::string why = PngPicture(AnsiExport(lines, options, title, written), &out);
      if (!why.empty()) {
        run.Fail(kViewFailed, target, why);
        return;
      }
      break;
    }
  }
  if (target.empty() || target == "-") {
    run.result.out = std::move(out);
    return;
  }
  // Whole or not at all: a web server never serves half a page.
  if (int failed = disk.WriteOutput(target, out); failed && !Refused(run))
    run.Fail(kViewFailed, target, Why(disk, target, failed));
}

}  // namespace

ViewResult RunView(const ViewHost& host, const ViewOptions& options) {
  Run run;
  try {
    View(host, options, run);
  } catch (const std::bad_alloc&) {
    run.result = {};
    run.Fail(kViewTooLarge, options.file == "-" ? "standard input" : options.file,
             "Cannot allocate memory");
  }
  return run.result;
}
