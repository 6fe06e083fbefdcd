// The bulletin's replace cut off at any instant: killed with SIGKILL, or
// ended by SIGTERM, SIGHUP or the break key, at random points over many
// runs. A reader looping over the bulletin meanwhile sees the old one or
// the new one whole, never a part; an ending signal leaves no temporary
// file; and after SIGKILLs one clean run leaves none either. The trace of a
// run shows the folder flushed after the rename.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "testing/headless_run.h"
#include "testing/test_board.h"

namespace {

namespace fs = std::filesystem;

// Starts vornedal in dir, headless, and returns its process id.
pid_t Start(const TestDir& dir) {
  return StartHeadless(dir.Path(), VORNEDAL_BIN, {.out = "/dev/null", .err = "/dev/null"});
}

std::string Bulletin(const TestDir& dir) { return dir.Read("TG/BULL/VORNEDAL.MSG"); }

// A sanitizer build checks for leaks as a program ends; a SIGKILL in the
// middle of that check leaves a broken report that is no fault of the run.
// The runs here are killed on purpose, so they skip the check.
class NoLeakCheckOfKilledRuns {
 public:
  NoLeakCheckOfKilledRuns() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    if (asan) saved_ = asan;
    had_ = asan != nullptr;
    setenv("ASAN_OPTIONS", (saved_ + ":detect_leaks=0").c_str(), 1);
  }
  ~NoLeakCheckOfKilledRuns() {
    if (had_)
      setenv("ASAN_OPTIONS", saved_.c_str(), 1);
    else
      unsetenv("ASAN_OPTIONS");
  }

 private:
  std::string saved_;
  bool had_ = false;
};

TEST(ReplaceCrash, NoPartialBulletinAndNoTemporaryLeftAtAnyInstant) {
  NoLeakCheckOfKilledRuns noLeakCheck;
  TestDir dir;
  TestBoard().Write(dir);
  ASSERT_EQ(WaitHeadless(Start(dir)), 0);
  const std::string fresh = Bulletin(dir);
  dir.Write("TG/BULL/VORNEDAL.MSG", kOldBulletin);
  // How long a run takes, so the signals fall all over it.
  auto t0 = std::chrono::steady_clock::now();
  WaitHeadless(Start(dir));
  long runUs = std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - t0)
                   .count();
  dir.Write("TG/BULL/VORNEDAL.MSG", kOldBulletin);

  std::atomic<bool> reading{true};
  std::atomic<int> reads{0}, partial{0};
  std::thread reader([&] {
    while (reading) {
      std::string b = Bulletin(dir);
      if (b != fresh && b != kOldBulletin) ++partial;
      ++reads;
    }
  });
  std::mt19937 random(20261225);
  std::uniform_int_distribution<long> when(0, runUs * 3 / 2);
  // First the ending signals, each of which must take its temporary with
  // it; then SIGKILL, which nothing survives, so temporaries stay for the
  // next run to find.
  const int endings[] = {SIGTERM, SIGHUP, SIGINT};
  int left = 0;
  for (int i = 0; i < 150; ++i) {
    pid_t pid = Start(dir);
    std::this_thread::sleep_for(std::chrono::microseconds(when(random)));
    kill(pid, endings[i % 3]);
    WaitHeadless(pid);
    if (BulletinDirListing(dir) != "VORNEDAL.MSG " && left++ < 3)
      ADD_FAILURE() << "signal " << endings[i % 3] << " left " << BulletinDirListing(dir);
  }
  // Until a killed run has left its temporary, for the clean run to find.
  int kills = 0;
  while (kills < 200 || (BulletinDirListing(dir) == "VORNEDAL.MSG " && kills < 1000)) {
    pid_t pid = Start(dir);
    std::this_thread::sleep_for(std::chrono::microseconds(when(random)));
    kill(pid, SIGKILL);
    WaitHeadless(pid);
    ++kills;
  }
  EXPECT_NE(BulletinDirListing(dir), "VORNEDAL.MSG ") << "no run was killed inside its replace";
  reading = false;
  reader.join();
  EXPECT_EQ(partial, 0) << "of " << reads << " reads";
  EXPECT_EQ(left, 0);
  // One clean run removes what the killed runs left.
  ASSERT_EQ(WaitHeadless(Start(dir)), 0);
  EXPECT_EQ(BulletinDirListing(dir), "VORNEDAL.MSG ");
  EXPECT_EQ(Bulletin(dir), fresh);
}

// The order of the calls that make the new bulletin last: the temporary
// flushed, renamed over the bulletin, then the folder it is in flushed.
TEST(ReplaceCrash, TheFolderIsFlushedAfterTheRename) {
  if (!HasProgram("strace")) GTEST_SKIP() << "strace is not installed";
  TestDir dir;
  TestBoard().Write(dir);
  HeadlessRun run = RunHeadless(
      // The leak checker of a sanitizer build cannot work under ptrace.
      dir.Path(), "env ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" "
                  "UBSAN_OPTIONS=\"$UBSAN_OPTIONS:detect_leaks=0\" strace -f -qq -o TRACE "
                  "-e trace=openat,fsync,renameat,renameat2,rename " VORNEDAL_BIN);
  ASSERT_EQ(run.status, 0) << run.err;
  std::ifstream trace(dir / "TRACE");
  std::string line;
  std::set<std::string> folderFds;  // folders opened for reading
  std::vector<std::string> calls;  // fsync of the temporary, rename, fsync of the folder
  while (std::getline(trace, line)) {
    if (line.find("openat(") != std::string::npos) {
      std::string fd = line.substr(line.rfind("= ") + 2);
      if (line.find(", \".\", O_RDONLY") != std::string::npos &&
          line.find("O_DIRECTORY") != std::string::npos)
        folderFds.insert(fd);
      else
        folderFds.erase(fd);  // the number of a folder closed again
    }
    size_t sync = line.find("fsync(");
    if (sync != std::string::npos) {
      std::string fd = line.substr(sync + 6, line.find(')', sync) - sync - 6);
      calls.push_back(folderFds.count(fd) ? "fsync folder" : "fsync");
    }
    if (line.find("rename") != std::string::npos && line.find("\"VORNEDAL.MSG\"") != std::string::npos)
      calls.push_back("rename");
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"fsync", "rename", "fsync folder"}));
}

}  // namespace
