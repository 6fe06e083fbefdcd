// vornedal-view as a sysop runs it: the sample bulletin in a real terminal,
// its options, and the ways it fails.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "testing/tmux_session.h"
#include "tests/sample_bulletin.h"
#ifdef VORNEDAL_PNG_TESTS
#include "tests/png_pixels.h"
#endif

namespace {

#ifdef VORNEDAL_PNG_TESTS
constexpr bool kHavePng = true;
#else
constexpr bool kHavePng = false;
#endif

// What a caller sees of it.
const std::string kCallerView[] = {
    "",
    "      ┌──────────────────────────────────┬───────────────────────────────┐",
    "      │ Statistics         Total   Today │  Most Popular Files       DLs │",
    "      ├──────────────────────────────────┼───────────────────────────────┤",
    "      │ Calls             12345      57  │  1.     GAME.ZIP          412 │",
    "      │ Minutes Active    98765    1234  │  2.    UTILS.ZIP          377 │",
    "      │ New Users           432       3  │  3.   EDITOR.ARJ          301 │",
    "      │ Public Posts       5678      25  │  4. NEWS0796.TXT          254 │",
    "      │ Private Posts      1234       9  │  5.    MODEM.ZIP          198 │",
    "      │ Netmail Posts       321       2  │  6.    FONTS.LZH          150 │",
    "      │ Uploads            2345       7  │  7.   DOOR12.ZIP           96 │",
    "      │ Downloads          8765      31  │  8.     PICS.ZIP           71 │",
    "      │ Upload KBytes   1234567k   4567k │  9.   VIEWER.EXE           42 │",
    "      │ Download KBytes 9876543k  23456k │ 10.   README.TXT            9 │",
    "      ├──────────────────────────────────┼───────────────────────────────┤",
    "      │ 28800-115200         19,  33.33% │ VORNEDAL v1.00                │",
    std::string("      │  14400-26400         27,  47.37% │ ") + kCreditText + "        │",
    "      │   9600-12000          4,   7.02% │ Released 07/14/96             │",
    "      │    2400-7200          5,   8.77% │ The Example Board             │",
    "      │     300-2400          2,   3.51% │ 08/01/96                      │",
    "      └──────────────────────────────────┴───────────────────────────────┘",
    "",
};

// The colour of every visible character of a sample line: that of the last
// code before it.
std::vector<int> ExpectedForegrounds(const std::string& piped) {
  std::vector<int> fg;
  int current = -1;
  std::vector<std::string> chars = Utf8Chars(piped);
  for (size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] == "|") {
      current = std::stoi(chars[i + 1] + chars[i + 2]);
      i += 2;
    } else {
      fg.push_back(current);
    }
  }
  return fg;
}

TEST(Viewer, SampleBulletinInTerminalRowForRowInItsColours) {
  TestDir board;
  board.Write("VORNEDAL.MSG", Cp437File(kSampleBulletin));
  TmuxSession tmux(VORNEDAL_VIEW_BIN " VORNEDAL.MSG", board.Path());
  ASSERT_EQ(tmux.WaitExit(), 0);

  std::vector<std::string> rows = tmux.Rows();
  ASSERT_GE(rows.size(), 23u);
  for (int r = 0; r < 22; ++r) EXPECT_EQ(rows[r], kCallerView[r]) << "row " << r + 1;
  EXPECT_EQ(rows[22], "END");

  std::vector<std::vector<ScreenCell>> cells = tmux.Cells();
  ASSERT_GE(cells.size(), 22u);
  for (int r = 1; r < 21; ++r) {
    std::vector<int> want = ExpectedForegrounds(kSampleBulletin[r]);
    ASSERT_GE(cells[r].size(), want.size()) << "row " << r + 1;
    for (size_t c = 0; c < want.size(); ++c) {
      const ScreenCell& cell = cells[r][c];
      EXPECT_TRUE(cell.defaultBg) << "row " << r + 1 << " column " << c + 1;
      if (cell.glyph == " ") continue;  // a blank shows no foreground
      EXPECT_EQ(cell.fg, want[c]) << "row " << r + 1 << " column " << c + 1 << " " << cell.glyph;
    }
  }
  // A few cells by name: the PC's numbering, not the terminal's.
  EXPECT_EQ(cells[1][6].fg, 9);    // light blue box corner
  EXPECT_EQ(cells[4][25].fg, 11);  // light cyan total
  EXPECT_EQ(cells[15][44].fg, 4);  // red program name
  EXPECT_EQ(cells[18][44].fg, 12); // light red board name
  EXPECT_TRUE(tmux.MarkerInDefaultColors());
}

// The viewer's command line in dir, without a terminal.
HeadlessRun RunIn(const TestDir& dir, const std::string& command) {
  return RunHeadless(dir.Path(), command);
}

TEST(Viewer, ReadsFileOrStandardInput) {
  TestDir dir;
  dir.Write("NEWS.MSG", "|12Hi\xb3\r\n");
  const char* want = "\x1b[91mHi│\n\x1b[0m";
  // The name is looked up as the boards' DOS names are: without regard to case.
  for (const char* cmd : {VORNEDAL_VIEW_BIN " news.msg", VORNEDAL_VIEW_BIN " <NEWS.MSG",
                          VORNEDAL_VIEW_BIN " - <NEWS.MSG"}) {
    HeadlessRun r = RunIn(dir, cmd);
    EXPECT_EQ(r.status, 0) << cmd;
    EXPECT_EQ(r.out, want) << cmd;
    EXPECT_EQ(r.err, "") << cmd;
  }
}

TEST(Viewer, OptionsAndErrors) {
  TestDir dir;
  dir.Write("NEWS.MSG", "x\r\n");
  dir.Write("BIG.MSG", std::string((16 << 20) + 1, 'x'));
  std::filesystem::create_directory(dir / "AREA");
  struct Case {
    const char* args;
    int status;
    const char* outBegins;
    const char* err;
  };
  const Case cases[] = {
      {"--version", 0, "vornedal-view 1.00\n", ""},
      {"--help", 0,
       "Usage: vornedal-view [-C DIR] [--html [--no-footer] | --ansi [--no-sauce]] [-o OUTPUT]\n", ""},
      {"--bogus NEWS.MSG", 2, "",
       "vornedal-view: unknown option '--bogus'\nTry 'vornedal-view --help' for more information.\n"},
      {"--html --ansi NEWS.MSG", 2, "",
       "vornedal-view: --html and --ansi cannot be combined\n"
       "Try 'vornedal-view --help' for more information.\n"},
      {"NOPE.MSG", 1, "", "vornedal-view: NOPE.MSG: No such file or directory\n"},
      {"NOWHERE/NEWS.MSG", 1, "", "vornedal-view: NOWHERE/NEWS.MSG: No such file or directory\n"},
      {"AREA", 1, "", "vornedal-view: AREA: Is a directory\n"},
      {"area", 1, "", "vornedal-view: area: Is a directory\n"},
      {"BIG.MSG", 3, "",
       "vornedal-view: BIG.MSG: File too large (the viewer takes at most 16 MiB)\n"},
      {"--html NEWS.MSG", 0, "<!DOCTYPE html>\n", ""},
  };
  for (const Case& k : cases) {
    HeadlessRun r = RunIn(dir, std::string(VORNEDAL_VIEW_BIN) + " " + k.args);
    EXPECT_EQ(r.status, k.status) << k.args;
    EXPECT_EQ(r.out.substr(0, strlen(k.outBegins)), k.outBegins) << k.args;
    if (!*k.outBegins) {
      EXPECT_EQ(r.out, "") << k.args;
    }
    EXPECT_EQ(r.err, k.err) << k.args;
  }
}

TEST(Viewer, UnreadableFileAndFullOutput) {
  SKIP_UNLESS_UNPRIVILEGED_RUN();
  TestDir dir;
  dir.Write("SECRET.MSG", "x\r\n");
  chmod(dir.Path().c_str(), 0777);
  chmod((dir / "SECRET.MSG").c_str(), 0);
  HeadlessRun r = RunIn(dir, std::string(kAsUnprivilegedUser) + VORNEDAL_VIEW_BIN " SECRET.MSG");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vornedal-view: SECRET.MSG: Permission denied\n");

  chmod((dir / "SECRET.MSG").c_str(), 0644);
  chmod(dir.Path().c_str(), 0755);  // a run as root refuses a folder everyone may write
  HeadlessRun full = RunIn(dir, VORNEDAL_VIEW_BIN " SECRET.MSG >/dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "vornedal-view: write error: No space left on device\n");
}

TEST(Viewer, OutputFileIsReplacedOnlyByAWholeView) {
  TestDir dir;
  dir.Write("VORNEDAL.MSG", Cp437File(kSampleBulletin));
  dir.Write("www/stats.html", "the old page");
  // The page the recipe makes; then the runs that must leave it alone.
  HeadlessRun made = RunIn(dir, VORNEDAL_VIEW_BIN " --html -o www/stats.html VORNEDAL.MSG");
  EXPECT_EQ(made.status, 0);
  EXPECT_EQ(made.out + made.err, "");
  std::string page = dir.Read("www/stats.html");
  EXPECT_EQ(page.substr(0, 16), "<!DOCTYPE html>\n");
  HeadlessRun missing = RunIn(dir, VORNEDAL_VIEW_BIN " --html --output=www/stats.html GONE.MSG");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "vornedal-view: GONE.MSG: No such file or directory\n");
  EXPECT_EQ(dir.Read("www/stats.html"), page);
  HeadlessRun text = RunIn(dir, VORNEDAL_VIEW_BIN " -o www/stats.txt <VORNEDAL.MSG");
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(dir.Read("www/stats.txt"), RunIn(dir, VORNEDAL_VIEW_BIN " VORNEDAL.MSG").out);
  // Nothing half-written stays behind.
  for (const auto& e : std::filesystem::directory_iterator(dir / "www"))
    EXPECT_NE(e.path().filename().string()[0], '.') << e.path();

  SKIP_UNLESS_UNPRIVILEGED_RUN();  // a folder the runner may not write in
  chmod((dir / "www").c_str(), 0555);
  chmod(dir.Path().c_str(), 0777);
  HeadlessRun locked = RunIn(dir, std::string(kAsUnprivilegedUser) + VORNEDAL_VIEW_BIN
                                      " --ansi -o www/stats.html VORNEDAL.MSG");
  EXPECT_EQ(locked.status, 1);
  EXPECT_EQ(locked.err, "vornedal-view: www/stats.html: Permission denied\n");
  EXPECT_EQ(dir.Read("www/stats.html"), page);
}

TEST(Viewer, OutputIntoAFifoOrADeviceIsWrittenIntoNotReplaced) {
  TestDir dir;
  dir.Write("NEWS.MSG", "|12Hi\r\n");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  // A reader at the other end, as a web server's log reader or a shell's
  // process substitution would be.
  ShellOutput("cd " + ShellQuote(dir.Path()) + " && (cat pipe >got &)");
  EXPECT_EQ(RunIn(dir, VORNEDAL_VIEW_BIN " --ansi --no-sauce -o pipe NEWS.MSG").status, 0);
  for (int i = 0; i < 100 && dir.Read("got").empty(); ++i) usleep(20000);
  EXPECT_EQ(dir.Read("got"), "\x1b[0;1;31mHi\r\n\x1b[0m");
  struct stat st;
  ASSERT_EQ(stat((dir / "pipe").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  // Nobody reads it now: each output ends at once with one line, never
  // waiting for a reader (timeout would end a wait with 124).
  std::vector<std::string> outputs = {"-o pipe", "--ansi -o pipe", "--html -o pipe"};
  if (kHavePng) outputs.push_back("--png pipe");
  for (const std::string& o : outputs) {
    HeadlessRun r = RunIn(dir, "timeout 20 " VORNEDAL_VIEW_BIN " " + o + " NEWS.MSG");
    EXPECT_EQ(r.status, 1) << o;
    EXPECT_EQ(r.err, "vornedal-view: pipe: No such device or address (a FIFO that nobody reads)\n")
        << o;
  }
  ASSERT_EQ(stat((dir / "pipe").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  // A copy of /dev/null to write into: only root makes device nodes.
  if (geteuid() != 0) GTEST_SKIP() << "not root: no device node can be made";
  ASSERT_EQ(mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  HeadlessRun r = RunIn(dir, VORNEDAL_VIEW_BIN " --html -o null NEWS.MSG");
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(stat((dir / "null").c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(st.st_rdev, makedev(1, 3));
}

// The record at the end of an --ansi export, and the bytes before it.
struct AnsiExportParts {
  std::string body, record;
};
AnsiExportParts SplitExport(const std::string& out) {
  if (out.size() < 129 || out[out.size() - 129] != '\x1a') return {out, ""};
  return {out.substr(0, out.size() - 129), out.substr(out.size() - 128)};
}

TEST(Viewer, AnsiExportEndsWithItsRecord) {
  TestDir dir;
  dir.Write("VORNEDAL.MSG", Cp437File(kSampleBulletin));
  // The date is the day the bulletin was written, in local time.
  ShellOutput("touch -d '1996-08-01 12:00' " + ShellQuote(dir / "VORNEDAL.MSG"));
  HeadlessRun with = RunIn(dir, VORNEDAL_VIEW_BIN " --ansi vornedal.msg");
  HeadlessRun without = RunIn(dir, VORNEDAL_VIEW_BIN " --ansi --no-sauce VORNEDAL.MSG");
  ASSERT_EQ(with.status, 0) << with.err;
  ASSERT_EQ(without.status, 0) << without.err;
  AnsiExportParts parts = SplitExport(with.out);
  EXPECT_EQ(parts.body, without.out);
  EXPECT_EQ(SplitExport(without.out).record, "");
  ASSERT_EQ(parts.record.size(), 128u);
  const std::string& r = parts.record;
  EXPECT_EQ(r.substr(0, 7), "SAUCE00");
  EXPECT_EQ(r.substr(7, 35), "vornedal.msg" + std::string(23, ' '));  // the name as given
  EXPECT_EQ(r.substr(82, 8), "19960801");
  size_t size = static_cast<uint8_t>(r[90]) | static_cast<uint8_t>(r[91]) << 8 |
                static_cast<uint8_t>(r[92]) << 16 | static_cast<uint8_t>(r[93]) << 24;
  EXPECT_EQ(size, parts.body.size());
  EXPECT_EQ(r.substr(94, 6), std::string("\x01\x01\x50\x00\x16\x00", 6));  // ANSI, 80 x 22
  EXPECT_EQ(r.substr(104, 9), std::string("\x00\x15IBM VGA", 9));  // square pixels

  // From standard input: the title of the page, today's date.
  std::string before = ShellOutput("date +%Y%m%d");
  HeadlessRun piped = RunIn(dir, VORNEDAL_VIEW_BIN " --ansi <VORNEDAL.MSG");
  std::string after = ShellOutput("date +%Y%m%d");
  AnsiExportParts p = SplitExport(piped.out);
  EXPECT_EQ(p.body, without.out);
  EXPECT_EQ(p.record.substr(7, 35), "VORNEDAL bulletin" + std::string(18, ' '));
  std::string date = p.record.substr(82, 8) + "\n";
  EXPECT_TRUE(date == before || date == after) << date;
}

#ifdef VORNEDAL_PNG_TESTS
TEST(Viewer, PngPictureWrittenWholeOrNotAtAll) {
  TestDir dir;
  dir.Write("VORNEDAL.MSG", Cp437File(kSampleBulletin));
  HeadlessRun r = RunIn(dir, VORNEDAL_VIEW_BIN " --png stats.png VORNEDAL.MSG");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  PngPixels p = DecodePng(dir.Read("stats.png"));
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.width, 720);  // 80 cells of 9 by 16
  EXPECT_EQ(p.height, 21 * 16);
  EXPECT_EQ(p.At(6 * 9 + 4, 16 + 8), VgaColor(9));  // in the top left corner's cell
  // Standard output with -, and from standard input.
  HeadlessRun out = RunIn(dir, VORNEDAL_VIEW_BIN " --png - <VORNEDAL.MSG");
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.out, dir.Read("stats.png"));

  // The ANSI export's record asks for what the picture is: a renderer that
  // honours it (ansilove's -S) draws the same pixels, not a stretched one.
  if (ShellOutput("command -v ansilove >/dev/null && echo yes") == "yes\n") {
    ASSERT_EQ(RunIn(dir, VORNEDAL_VIEW_BIN " --ansi -o stats.ans VORNEDAL.MSG").status, 0);
    HeadlessRun lib = RunIn(dir, "ansilove -S -o honoured.png stats.ans");
    ASSERT_EQ(lib.status, 0) << lib.out << lib.err;
    EXPECT_EQ(dir.Read("honoured.png"), dir.Read("stats.png"));
  } else {
    ADD_FAILURE() << "ansilove not installed (tools/install-deps.sh quick installs it)";
  }

  SKIP_UNLESS_UNPRIVILEGED_RUN();  // the checks above have run
  std::filesystem::create_directory(dir / "LOCKED");
  chmod((dir / "LOCKED").c_str(), 0555);
  chmod(dir.Path().c_str(), 0777);
  dir.Write("KEEP.PNG", "old");
  chmod((dir / "KEEP.PNG").c_str(), 0444);
  struct Case {
    const char* args;
    int status;
    const char* err;
  };
  const Case cases[] = {
      {"--png NOWHERE/s.png VORNEDAL.MSG", 1, "vornedal-view: NOWHERE/s.png: No such file or directory\n"},
      {"--png LOCKED/s.png VORNEDAL.MSG", 1, "vornedal-view: LOCKED/s.png: Permission denied\n"},
      {"--png keep.png VORNEDAL.MSG", 1, "vornedal-view: keep.png: Permission denied\n"},
      {"--png s.png NOPE.MSG", 1, "vornedal-view: NOPE.MSG: No such file or directory\n"},
      {"--png LOCKED VORNEDAL.MSG", 1, "vornedal-view: LOCKED: Is a directory\n"},
      {"VORNEDAL.MSG --png", 2,
       "vornedal-view: --png needs the name of the picture to write\n"
       "Try 'vornedal-view --help' for more information.\n"},
  };
  for (const Case& k : cases) {
    HeadlessRun run = RunIn(dir, std::string(kAsUnprivilegedUser) + VORNEDAL_VIEW_BIN " " + k.args);
    EXPECT_EQ(run.status, k.status) << k.args;
    EXPECT_EQ(run.err, k.err) << k.args;
    EXPECT_EQ(run.out, "") << k.args;
  }
  EXPECT_EQ(dir.Read("KEEP.PNG"), "old");
  EXPECT_FALSE(std::filesystem::exists(dir / "LOCKED/s.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "s.png"));
  // Nothing half-written stays behind.
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_NE(e.path().filename().string().substr(0, 2), ".s") << e.path();
}
#endif

}  // namespace
