// vornedal-history: the board's whole HISTORY.DAT as a caller's bulletin, a
// web page of charts, and CSV or JSON; writes nothing but what it is asked.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "common/command_line.h"
#include "common/disk_interface.h"
#include "common/headless_console.h"
#include "common/help_or_version.h"
#include "common/program.h"
#include "common/signals.h"
#include "common/standard_streams.h"
#include "common/terminal_safe.h"
#include "common/version.h"
#include "history/history_charts.h"
#include "history/history_run.h"

namespace {

constexpr char kHelp[] =
    "Draws the whole life of a Telegard 3.0 board from its HISTORY.DAT, read as\n"
    "vornedal reads it (VORNEDAL.CFG in the current folder, or in DIR with -C).\n"
    "Writes nothing but the outputs asked for, each put in place whole; with none,\n"
    "prints a summary. FILE may be - for standard output.\n"
    "\n"
    "  -C DIR           work in DIR (output files too are relative to it)\n"
    "  --bulletin FILE  a bulletin for the callers (CP437, pipe codes)\n"
    "  --html FILE      a web page of charts\n"
    "  --svg KIND=FILE  one chart of the page alone\n"
    "  --csv FILE       one row per record, in file order\n"
    "  --json FILE      totals, records, months and the last 366 days\n"
    "  --help           show this text\n"
    "  --version        show the version\n"
    "\n"
    "Run as root, it works for whom vornedal does: root's files as root, another\n"
    "user's as that user, and a file or folder others may write is refused.\n"
    "\n"
    "Exit status: 0 when done; 1, 2 or 3 when VORNEDAL.CFG, CONFIG.TG or\n"
    "HISTORY.DAT cannot be opened; 5 when a run as root refuses a file or folder\n"
    "on the way; 64 for a wrong command line; 66 when DIR\n"
    "cannot be entered; 255 when broken off with Ctrl-C; any other, the code of a\n"
    "failed file operation. See vornedal-history(1).\n";

constexpr char kName[] = "vornedal-history";

// The time the outputs say they were made: now, or SOURCE_DATE_EPOCH for
// outputs that must come out the same twice.
int64_t Now() {
  // As reproducible builds give it: digits only, none past the year 9999
  // that the times are written with; anything else is not a time.
  if (const char* fixed = std::getenv("SOURCE_DATE_EPOCH")) {
    constexpr long long kLastSecondOf9999 = 253402300799;
    char* end = nullptr;
    errno = 0;
    long long t = std::strtoll(fixed, &end, 10);
    if (*fixed >= '0' && *fixed <= '9' && !*end && errno == 0 && t <= kLastSecondOf9999) return t;
  }
  return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

int main(int argc, char** argv) {
  UseBinaryStandardStreams();
  CommandLine line = ParseCommandLine(argc, argv);
  std::string help = std::string(kHistoryUsage) + "\n" + kHelp + "\nKINDs of --svg:";
  for (size_t i = 0; i < HistoryChartKinds().size(); ++i)
    help += (i % 4 ? " " : "\n  ") + HistoryChartKinds()[i];
  help += "\n";
  if (auto status = AnswerHelpOrVersion(line, kName, help.c_str())) return *status;
  if (line.action == CommandLine::kUsageError) return ReportUsageError(line, kName);
  HistoryOptions o = ParseHistoryOptions(line, HistoryChartKinds());
  if (o.usageError) {
    std::fprintf(stderr, "%s: %s\n%s\n", kName, TerminalSafe(o.error, QuotedBytes::kUtf8).c_str(), kHistoryUsage);
    return kUsageStatus;
  }
  if (auto status = StartInBoardFolder(line.folders, kName)) return *status;
  InstallSignalHandlers();
  static HistoryBoard board;
  // Never the full screen: the loaders' reports go to standard error.
  HeadlessConsole console(0, 2, "vornedal-history");
  auto toStdout = [](std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
           std::fflush(stdout) == 0;
  };
  // A "Runtime error" line goes where vornedal's goes, unless an output
  // takes standard output: there it would end the CSV or page as a line of it.
  return RunProgram(console, [&] { RunHistory(console, RealDisk(), o, board, Now(), toStdout); },
                    o.UsesStandardOutput() ? stderr : stdout);
}
