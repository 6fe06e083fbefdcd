// vornedal-config without a terminal: how it treats VORNEDAL.CFG at start
// and at the save, with keys from standard input.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/settings.h"
#include "testing/editor_fixture.h"
#include "testing/headless_run.h"

namespace {

// The editor in board with keys on standard input; before: words in front
// of it (env, kAsUnprivilegedUser).
HeadlessRun Edit(const TestDir& board, const std::string& keys, const std::string& before = "") {
  return RunHeadless(board.Path(), before + VORNEDAL_CONFIG_BIN, keys);
}

TEST(EditorHeadless, QuitKeepsEveryByteAndTheTail) {
  TestDir board;
  std::string content = DefaultSettingsBytes();
  content[0] = 3;  // "C:\" with the rest of the old path behind it
  content[44] = 1;
  content += std::string("\0\x01tail", 6);
  board.Write("VORNEDAL.CFG", content);
  HeadlessRun run = Edit(board, "q");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), content);
  EXPECT_NE(run.err.find("Quit VORNEDAL Config"), std::string::npos);
}

TEST(EditorHeadless, EndOfInputActsAsTheBreakKeyAndSavesNothing) {
  TestDir board;
  board.Write("VORNEDAL.CFG", DefaultSettingsBytes());
  HeadlessRun run = Edit(board, "bnew.msg\rg15\rp");
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), DefaultSettingsBytes());
  EXPECT_NE(run.err.find("^C"), std::string::npos);
}

TEST(EditorHeadless, EditsAreSavedOnQuit) {
  TestDir board;
  board.Write("VORNEDAL.CFG", DefaultSettingsBytes());
  EXPECT_EQ(Edit(board, "ad:\\bbs\rd15\rq").status, 0);
  std::string expected = DefaultSettingsBytes();
  expected.replace(0, 8, std::string("\x07" "D:\\BBS\\"));
  expected.replace(42, 2, "15");
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), expected);
}

// Scripted keys have no Alt key and no Ctrl-J: a lone LF ends a line, and an
// Escape before a letter is Escape, then the letter (here Q, which saves).
TEST(EditorHeadless, ScriptedLinesEndWithLfAndEscapeStaysEscape) {
  TestDir board;
  board.Write("VORNEDAL.CFG", DefaultSettingsBytes());
  EXPECT_EQ(Edit(board, "ad:\\bbs\nbx.msg\x1bq").status, 0);
  std::string expected = DefaultSettingsBytes();
  expected.replace(0, 8, std::string("\x07" "D:\\BBS\\"));
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), expected);
}

TEST(EditorHeadless, ShortFileEndsWith100WithoutTheMenu) {
  for (size_t size : {0, 102}) {
    TestDir board;
    board.Write("VORNEDAL.CFG", std::string(size, 'x'));
    HeadlessRun run = Edit(board, "q");
    EXPECT_EQ(run.status, 100) << size;
    EXPECT_EQ(board.Read("VORNEDAL.CFG"), std::string(size, 'x'));
    EXPECT_EQ(run.out, "Runtime error 100 at OpenOrCreateSettings VORNEDAL.CFG.\n");
    EXPECT_EQ(run.err.find("Command"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Creating"), std::string::npos) << run.err;
  }
}

TEST(EditorHeadless, ReadOnlyFileCannotBeCreatedAnew) {
  SKIP_UNLESS_UNPRIVILEGED_RUN();
  TestDir board;
  board.Write("VORNEDAL.CFG", DefaultSettingsBytes() + "tail");
  chmod(board.Path().c_str(), 0777);
  chmod((board / "VORNEDAL.CFG").c_str(), 0444);
  HeadlessRun run = Edit(board, "q", kAsUnprivilegedUser);
  EXPECT_EQ(run.status, 5);
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), DefaultSettingsBytes() + "tail");
  EXPECT_EQ(run.out, "Runtime error 005 at OpenOrCreateSettings VORNEDAL.CFG.\n");
  const std::string& err = run.err;
  EXPECT_NE(err.find("VORNEDAL.CFG not found. Creating..."), std::string::npos) << err;
  EXPECT_EQ(err.find("Command"), std::string::npos) << err;
}

// The file goes away or turns read-only while the menu waits for a key.
TEST(EditorHeadless, SaveThatFailsEndsWithItsCode) {
  const struct {
    const char* change;
    bool unprivileged;
    const char* status;
  } cases[] = {{"rm VORNEDAL.CFG", false, "2"}, {"chmod 0444 VORNEDAL.CFG", true, "5"}};
  for (const auto& k : cases) {
    if (k.unprivileged) SKIP_UNLESS_UNPRIVILEGED_RUN();  // the case before it has run
    TestDir board;
    board.Write("VORNEDAL.CFG", DefaultSettingsBytes());
    chmod(board.Path().c_str(), 0777);
    chmod((board / "VORNEDAL.CFG").c_str(), 0666);
    HeadlessKeys keys;
    pid_t pid = StartHeadless(board.Path(),
                              (k.unprivileged ? kAsUnprivilegedUser : "") + VORNEDAL_CONFIG_BIN,
                              {.in = keys.Path()});
    if (!keys.Open()) kill(pid, SIGKILL);  // the status shows it
    for (int i = 0; i < 400 && board.Read("err").find("Quit VORNEDAL Config") == std::string::npos;
         ++i)
      usleep(50000);
    ShellOutput("cd " + ShellQuote(board.Path()) + " && " + k.change);
    keys.Send("bx.msg\rq");
    keys.Close();
    EXPECT_EQ(std::to_string(WaitHeadless(pid)), k.status) << k.change;
    EXPECT_EQ(board.Read("out"),
              "Runtime error 00" + std::string(k.status) + " at SaveSettings VORNEDAL.CFG.\n");
  }
}

// Through the fault shim: a disk that fills up, a read that fails.
TEST(EditorHeadless, FailedTransfersEndWithTheirCodes) {
  SKIP_UNLESS_PROC();
  const std::string shim = std::string("LD_PRELOAD=") + VORNEDAL_FAULT_SHIM + " ";
  const struct {
    const char* name;
    bool exists;
    std::string env, status, where;
  } cases[] = {
      {"creation on a full disk", false,
       "VORNEDAL_FAIL_WRITE_NAME=VORNEDAL.CFG VORNEDAL_FAIL_WRITE_AFTER=50", "101",
       "OpenOrCreateSettings"},
      {"save on a full disk", true,
       "VORNEDAL_FAIL_WRITE_NAME=VORNEDAL.CFG VORNEDAL_FAIL_WRITE_AFTER=50", "101", "SaveSettings"},
      {"read error", true, "VORNEDAL_FAIL_READ_NAME=VORNEDAL.CFG VORNEDAL_FAIL_READ_AFTER=10", "162",
       "OpenOrCreateSettings"},
  };
  for (const auto& k : cases) {
    TestDir board;
    if (k.exists) board.Write("VORNEDAL.CFG", DefaultSettingsBytes());
    HeadlessRun run = Edit(board, "bx.msg\rq", "env " + shim + k.env + " ");
    EXPECT_EQ(std::to_string(run.status), k.status) << k.name;
    EXPECT_EQ(run.out, "Runtime error " + k.status + " at " + k.where + " VORNEDAL.CFG.\n")
        << k.name;
  }
}

}  // namespace
