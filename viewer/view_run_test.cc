#include "viewer/view_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "common/io_error.h"
#include "common/memory_disk.h"
#include "tests/sample_bulletin.h"
#include "viewer/png_picture.h"
#include "viewer/read_input.h"
#include "viewer/terminal_text.h"

namespace {

constexpr int64_t kJune2040Noon = 2222164800;  // 2040-06-01 12:00 UTC: that day in every zone

// A run on disk with the options of args; standard input holds input.
ViewResult ViewOn(MemoryDisk& disk, const std::vector<std::string>& args,
               const std::string& input = "") {
  ViewOptions options;
  std::string error = ParseViewOptions(args, &options);
  if (!error.empty()) return {kViewWrongUsage, "", error};
  ViewHost host{disk,
                [&](std::string* out, size_t limit) {
                  if (input.size() > limit) return kTooLarge;
                  *out = input;
                  return 0;
                },
                kJune2040Noon + 86400 * 3};
  return RunView(host, options);
}

MemoryDisk Board() {
  MemoryDisk disk;
  disk.Put("BULL/VORNEDAL.MSG", Cp437File(kSampleBulletin));
  disk.SetModified("BULL/VORNEDAL.MSG", kJune2040Noon);
  disk.Put("WWW/STATS", "the old page");
  return disk;
}

TEST(RunView, OutputIsReplacedOnlyByAWholeFinishedView) {
  const std::string bulletin = Cp437File(kSampleBulletin);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::function<void(MemoryDisk&)> change;
    int status;
    const char* err;
    const char* pageBegins;  // what WWW/STATS holds after the run
  } cases[] = {
      {"a page", {"--html", "-o", "www/stats", "bull/vornedal.msg"}, nullptr, 0, "",
       "<!DOCTYPE html>\n"},
      {"an ANSI file", {"--ansi", "--output=WWW\\STATS", "BULL/VORNEDAL.MSG"}, nullptr, 0, "",
       "\r\n      \x1b[0;1;34m\xda"},
      {"the text", {"-oWWW/STATS", "BULL/VORNEDAL.MSG"}, nullptr, 0, "",
       "\n      \x1b[94m\xe2\x94\x8c"},
      {"no bulletin", {"--html", "-o", "WWW/STATS", "BULL/NOPE.MSG"}, nullptr, 1,
       "vornedal-view: BULL/NOPE.MSG: No such file or directory\n", "the old page"},
      {"a folder", {"--html", "-o", "WWW/STATS", "BULL"}, nullptr, 1,
       "vornedal-view: BULL: Is a directory\n", "the old page"},
      {"the look fails", {"--ansi", "-o", "WWW/STATS", "BULL/VORNEDAL.MSG"},
       [](MemoryDisk& d) { d.FailOperation(1, kDriveNotReady); }, 1,
       "vornedal-view: BULL/VORNEDAL.MSG: No such device or address\n", "the old page"},
      {"the read fails", {"--ansi", "-o", "WWW/STATS", "BULL/VORNEDAL.MSG"},
       [](MemoryDisk& d) { d.FailReadsAfter(100, kDeviceReadFault); }, 1,
       "vornedal-view: BULL/VORNEDAL.MSG: Input/output error\n", "the old page"},
      {"the disk fills", {"--html", "-o", "WWW/STATS", "BULL/VORNEDAL.MSG"},
       [](MemoryDisk& d) { d.FailWritesAfter(1000, kDiskWriteError); }, 1,
       "vornedal-view: WWW/STATS: No space left on device\n", "the old page"},
      {"a read-only page", {"--html", "-o", "WWW/STATS", "BULL/VORNEDAL.MSG"},
       [](MemoryDisk& d) { d.SetReadOnly("WWW/STATS"); }, 1,
       "vornedal-view: WWW/STATS: Permission denied\n", "the old page"},
      {"a folder as the page", {"--html", "-o", "WWW", "BULL/VORNEDAL.MSG"}, nullptr, 1,
       "vornedal-view: WWW: Is a directory\n", "the old page"},
      {"no folder for the page", {"--html", "-o", "NOWHERE/STATS", "BULL/VORNEDAL.MSG"}, nullptr, 1,
       "vornedal-view: NOWHERE/STATS: No such file or directory\n", "the old page"},
  };
  for (const Case& c : cases) {
    MemoryDisk disk = Board();
    if (c.change) c.change(disk);
    ViewResult r = ViewOn(disk, c.args);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    std::string page = disk.Content("WWW/STATS").value_or("gone");
    EXPECT_EQ(page.substr(0, strlen(c.pageBegins)), c.pageBegins) << c.what;
  }
  // "-" is standard output, as no -o is.
  MemoryDisk disk = Board();
  ViewResult r = ViewOn(disk, {"-o", "-", "BULL/VORNEDAL.MSG"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, TerminalText(SplitViewLines(bulletin)));
  EXPECT_EQ(disk.Content("WWW/STATS"), "the old page");
}

TEST(RunView, TooLargeABulletinOrPictureIsRefusedUnread) {
  std::string limit(kMaxBulletinBytes, 'x');
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string file, input;
    int status;
    const char* err;
  } cases[] = {
      {"16 MiB", {"BIG.MSG"}, limit, "", 0, ""},
      {"a byte more", {"BIG.MSG"}, limit + "x", "", 3,
       "vornedal-view: BIG.MSG: File too large (the viewer takes at most 16 MiB)\n"},
      {"on standard input", {"-"}, "", limit + "\r\n", 3,
       "vornedal-view: standard input: File too large (the viewer takes at most 16 MiB)\n"},
      {"1000 rows", {"--png", "-", "BIG.MSG"}, std::string(80 * 999, 'x'), "", 0, ""},
      {"1001 rows", {"--png", "-", "BIG.MSG"}, std::string(80 * 1000, 'x'), "", 3,
       "vornedal-view: BIG.MSG: 1001 rows are too many for a picture (at most 1000, 16000 "
       "pixels)\n"},
      {"1001 lines", {"--png=-", "-"}, "", std::string(1000, '\n') + "x", 3,
       "vornedal-view: standard input: 1001 rows are too many for a picture (at most 1000, 16000 "
       "pixels)\n"},
      // A file name in the top ten can hold an escape byte, which the
      // renderer takes as the start of a cursor movement.
      {"moved down", {"--png=-", "BIG.MSG"}, "\x1b[1200Bx\r\n", "", 3,
       "vornedal-view: BIG.MSG: 1201 rows are too many for a picture (at most 1000, 16000 "
       "pixels)\n"},
      {"moved to a row", {"--png=-", "BIG.MSG"}, "|09\x1b[5000;1Hx", "", 3,
       "vornedal-view: BIG.MSG: 5001 rows are too many for a picture (at most 1000, 16000 "
       "pixels)\n"},
  };
  for (const Case& c : cases) {
    if (c.args[0].starts_with("--png") && !kHavePngPicture) continue;
    MemoryDisk disk;
    disk.Put("BIG.MSG", c.file);
    ViewResult r = ViewOn(disk, c.args, c.input);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_EQ(r.out.empty(), c.status != 0) << c.what;
    // A file known to be too large is not opened: one look, nothing more.
    if (c.status && !c.file.empty() && c.file.size() > kMaxBulletinBytes) {
      EXPECT_EQ(disk.Operations(), 1u) << c.what;
    }
  }
}

TEST(RunView, ExportsCarryTheBulletinsOwnDate) {
  MemoryDisk disk = Board();
  ViewResult ansi = ViewOn(disk, {"--ansi", "BULL/VORNEDAL.MSG"});
  ASSERT_EQ(ansi.status, 0) << ansi.err;
  EXPECT_EQ(ansi.out.substr(ansi.out.size() - 128 + 82, 8), "20400601");
  ViewResult piped = ViewOn(disk, {"--ansi"}, Cp437File(kSampleBulletin));
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out.substr(piped.out.size() - 128 + 82, 8), "20400604");  // the host's now

  ViewResult page = ViewOn(disk, {"--html", "BULL/VORNEDAL.MSG"});
  EXPECT_NE(page.out.find("<title>The Example Board, 08/01/96</title>"), std::string::npos);
  EXPECT_NE(page.out.find("<p class=\"made\">Made <time datetime=\"2040-06-01T"),
            std::string::npos);
  ViewResult bare = ViewOn(disk, {"--html", "--no-footer", "BULL/VORNEDAL.MSG"});
  EXPECT_EQ(bare.out.find("class=\"made\""), std::string::npos);
  EXPECT_EQ(bare.out.find("<p "), std::string::npos);
}

}  // namespace
