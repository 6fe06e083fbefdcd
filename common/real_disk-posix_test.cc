// The real disk on a real temporary tree: names found the DOS way, the
// codes of failed opens, permissions, links and the whole replace.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "common/disk_interface.h"
#include "common/plan_facts.h"
#include "common/io_error.h"
#include "testing/test_dir.h"

namespace {

TEST(RealDisk, CreatesNewFilesUnderTheNameGivenAndReusesMatchingOnes) {
  TestDir t;
  t.Write("Out/Old.Msg", "old");
  t.Enter();
  std::unique_ptr<DiskFile> f;
  ASSERT_EQ(RealDisk().Create("OUT\\NEW.MSG", &f), 0);
  f->Close();
  EXPECT_TRUE(std::filesystem::exists(t / "Out/NEW.MSG"));
  ASSERT_EQ(RealDisk().ReplaceWhole("OUT\\OLD.MSG", "new"), 0);
  EXPECT_EQ(t.Read("Out/Old.Msg"), "new");
  EXPECT_FALSE(std::filesystem::exists(t / "Out/OLD.MSG"));
}

TEST(RealDisk, OpenFailuresCarryDosCodes) {
  TestDir t;
  t.Write("dir/file", "x");
  t.Enter();
  std::unique_ptr<DiskFile> f;
  EXPECT_EQ(RealDisk().OpenExisting("MISSING.DAT", &f), kFileNotFound);
  EXPECT_EQ(RealDisk().OpenExisting("NODIR\\FILE", &f), kPathNotFound);
  EXPECT_EQ(RealDisk().OpenExisting("DIR", &f), kAccessDenied);
  EXPECT_EQ(RealDisk().OpenExisting("", &f), kFileNotFound);
  EXPECT_EQ(RealDisk().ReplaceWhole("NODIR\\OUT.MSG", "x"), kPathNotFound);
  EXPECT_EQ(RealDisk().ReplaceWhole("DIR", "x"), kAccessDenied);
  EXPECT_EQ(RealDisk().OpenExisting("DIR\\FILE", &f), 0);
  std::filesystem::create_symlink(t / "gone/CFG", t / "LINK.CFG");
  EXPECT_EQ(RealDisk().Create("LINK.CFG", &f), kPathNotFound);
}

TEST(RealDisk, ReplaceWholeKeepsPermissionBitsAndLeavesNoTemporaryFile) {
  TestDir t;
  t.Write("BULL.MSG", "old");
  std::filesystem::permissions(t / "BULL.MSG", std::filesystem::perms(0640));
  t.Enter();
  ASSERT_EQ(RealDisk().ReplaceWhole("BULL.MSG", "new content"), 0);
  EXPECT_EQ(t.Read("BULL.MSG"), "new content");
  EXPECT_EQ(std::filesystem::status(t / "BULL.MSG").permissions(), std::filesystem::perms(0640));
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(t.Path())) entries += !e.path().empty();
  EXPECT_EQ(entries, 1);
}

TEST(RealDisk, ReplaceWholeWritesThroughALinkAndKeepsTheOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another user";
  TestDir t;
  t.Write("board/BULL.MSG", "old");
  ASSERT_EQ(chown((t / "board/BULL.MSG").c_str(), 65534, 65534), 0);
  std::filesystem::create_symlink(t / "board/BULL.MSG", t / "BULL.MSG");
  t.Enter();
  ASSERT_EQ(RealDisk().ReplaceWhole("BULL.MSG", "new"), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(t / "BULL.MSG"));
  EXPECT_EQ(t.Read("board/BULL.MSG"), "new");
  struct stat st;
  ASSERT_EQ(stat((t / "board/BULL.MSG").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);

  std::filesystem::create_symlink(t / "board/GONE.MSG", t / "GONE.MSG");
  ASSERT_EQ(RealDisk().ReplaceWhole("GONE.MSG", "new"), 0);
  EXPECT_EQ(t.Read("GONE.MSG"), "new");
}

// As root every open succeeds, so the checks run under an unprivileged id.
TEST(RealDisk, ReadOnlyFileOpensOnlyForReading) {
  TestDir t;
  t.Write("BULL.MSG", "old");
  chmod(t.Path().c_str(), 0777);
  chmod((t / "BULL.MSG").c_str(), 0444);
  t.Enter();
  bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(seteuid(65534), 0);
  }
  std::unique_ptr<DiskFile> f;
  int existing = RealDisk().OpenExisting("BULL.MSG", &f);
  int create = RealDisk().Create("bull.msg", &f);
  int replace = RealDisk().ReplaceWhole("BULL.MSG", "new");
  int reading = RealDisk().OpenForReading("Bull.Msg", &f);
  if (root) {
    ASSERT_EQ(seteuid(0), 0);
  }
  EXPECT_EQ(existing, kAccessDenied);
  EXPECT_EQ(create, kAccessDenied);
  EXPECT_EQ(replace, kAccessDenied);
  EXPECT_EQ(reading, 0);
  EXPECT_EQ(t.Read("BULL.MSG"), "old");
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(t.Path())) entries += !e.path().empty();
  EXPECT_EQ(entries, 1);
}

}  // namespace

namespace {

std::string Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& n : names) out += n + " ";
  return out;
}

// The temporary file fits wherever the name fits, and temporaries of this
// name that no live run holds (a run killed with SIGKILL) go with the next
// replace; one a live run holds (its lock taken) and any other file stay.
TEST(RealDisk, ReplaceRemovesStaleTemporariesAndFitsALongName) {
  TestDir t;
  const std::string longName(248, 'B');
  t.Write("BULL.MSG", "old");
  t.Write(".BULL.MSG.k1ll3d", "left by a killed run");
  t.Write(".BULL.MSG.l1ving", "a live run's");
  t.Write(".BULL.MSG.keep", "not of the pattern");
  t.Write(".OTHER.MSG.k1ll3d", "another name's");
  t.Write("." + longName.substr(0, 247) + ".k1ll3d", "a long name's, cut to fit");
  int held = open((t / ".BULL.MSG.l1ving").c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  t.Enter();
  ASSERT_EQ(RealDisk().ReplaceWhole("BULL.MSG", "new"), 0);
  ASSERT_EQ(RealDisk().ReplaceWhole(longName, "long"), 0);
  close(held);
  EXPECT_EQ(t.Read("BULL.MSG"), "new");
  EXPECT_EQ(t.Read(longName), "long");
  EXPECT_EQ(Names(t.Path()),
            ".BULL.MSG.keep .BULL.MSG.l1ving .OTHER.MSG.k1ll3d " + longName + " BULL.MSG ");
}

// A failed write, a folder that keeps what is put in it, and a name that is
// no file leave nothing behind, and the plan says the same as the replace.
TEST(RealDisk, AFailedReplaceLeavesNoTemporaryAndThePlanFoundItFirst) {
  TestDir t;
  t.Write("BULL/BULL.MSG", "old");
  t.Enter();
  // A file size limit makes the write fail part way, as a full disk does.
  struct rlimit before;
  getrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = {10, before.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int code = RealDisk().ReplaceWhole("BULL\\BULL.MSG", std::string(100, 'x'));
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(code, kDiskWriteError);
  EXPECT_EQ(Names(t / "BULL"), "BULL.MSG ");
  EXPECT_EQ(t.Read("BULL/BULL.MSG"), "old");

  ASSERT_EQ(mkfifo((t / "BULL/FIFO.MSG").c_str(), 0666), 0);
  ReplacePlan fifo = RealDisk().PlanReplace("BULL\\FIFO.MSG");
  EXPECT_EQ(fifo.stop, ReplacePlan::kNotAFile);
  EXPECT_EQ(FactsOf(fifo).what, "a FIFO");
  EXPECT_EQ(RealDisk().ReplaceWhole("BULL\\FIFO.MSG", "x"), kAccessDenied);  // at once, no wait
  std::filesystem::remove(t / "BULL/FIFO.MSG");

  if (system(("chattr +a " + t / "BULL" + " 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "this file system has no append-only folders";
  ReplacePlan plan = RealDisk().PlanReplace("BULL\\BULL.MSG");
  code = RealDisk().ReplaceWhole("BULL\\BULL.MSG", "new");
  EXPECT_EQ(system(("chattr -a " + t / "BULL").c_str()), 0);
  EXPECT_EQ(plan.stop, ReplacePlan::kFolderAppendOnly);
  EXPECT_EQ(plan.code, kAccessDenied);
  EXPECT_EQ(code, plan.code);
  EXPECT_EQ(Names(t / "BULL"), "BULL.MSG ");
}

// A streamed replace lands its pieces as one file; one abandoned by the
// producer's code, or by an exception out of it, leaves the old file and no
// temporary.
TEST(RealDisk, AStreamedReplaceIsWholeOrLeavesTheOldFile) {
  TestDir t;
  t.Write("BULL/OUT.CSV", "old");
  t.Enter();
  auto pieces = [](const DiskInterface::ContentSink& put) {
    for (int i = 0; i < 1000; ++i)
      if (int code = put(std::string(100, static_cast<char>('a' + i % 26)))) return code;
    return 0;
  };
  ASSERT_EQ(RealDisk().ReplaceWholeFrom("BULL\\OUT.CSV", pieces), 0);
  std::string got = t.Read("BULL/OUT.CSV");
  EXPECT_EQ(got.size(), 100000u);
  EXPECT_EQ(got.substr(99900), std::string(100, 'a' + 999 % 26));
  EXPECT_EQ(Names(t / "BULL"), "OUT.CSV ");

  t.Write("BULL/OUT.CSV", "old");
  EXPECT_EQ(RealDisk().ReplaceWholeFrom("BULL\\OUT.CSV",
                                        [](auto& put) { return put("new") ? 0 : kAccessDenied; }),
            kAccessDenied);
  EXPECT_THROW(RealDisk().ReplaceWholeFrom("BULL\\OUT.CSV",
                                           [](auto& put) -> int {
                                             (void)put("new");
                                             throw std::runtime_error("stop");
                                           }),
               std::runtime_error);
  EXPECT_EQ(t.Read("BULL/OUT.CSV"), "old");
  EXPECT_EQ(Names(t / "BULL"), "OUT.CSV ");

  // Opened by its caller: the old file stands until the commit, and one
  // dropped before it leaves nothing behind.
  std::unique_ptr<PendingReplace> replace;
  ASSERT_EQ(RealDisk().StartReplace("BULL\\OUT.CSV", &replace), 0);
  EXPECT_EQ(replace->Write("new"), 0);
  EXPECT_EQ(t.Read("BULL/OUT.CSV"), "old");
  replace.reset();
  EXPECT_EQ(Names(t / "BULL"), "OUT.CSV ");
  ASSERT_EQ(RealDisk().StartReplace("BULL\\OUT.CSV", &replace), 0);
  EXPECT_EQ(replace->Write("new"), 0);
  EXPECT_EQ(replace->Commit(), 0);
  replace.reset();
  EXPECT_EQ(t.Read("BULL/OUT.CSV"), "new");
  EXPECT_EQ(Names(t / "BULL"), "OUT.CSV ");
}

// A program's output to a device or FIFO is written into it, never replaces it.
TEST(RealDisk, OutputIntoADeviceOrFifoIsWrittenIntoIt) {
  TestDir t;
  t.Enter();
  ASSERT_EQ(RealDisk().WriteOutput("/dev/null", "picture"), 0);
  struct stat st;
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  ASSERT_EQ(mkfifo("PIPE", 0666), 0);
  std::string got;
  std::thread reader([&] {
    std::ifstream in(t / "PIPE", std::ios::binary);
    got.assign(std::istreambuf_iterator<char>(in), {});
  });
  // Until the reader has opened its end, the output fails at once rather
  // than waiting for one.
  int code;
  while ((code = RealDisk().WriteOutput("pipe", "picture")) == kDriveNotReady) usleep(1000);
  EXPECT_EQ(code, 0);
  reader.join();
  EXPECT_EQ(got, "picture");
  EXPECT_EQ(RealDisk().WriteOutput("FILE.PNG", "picture"), 0);
  EXPECT_EQ(t.Read("FILE.PNG"), "picture");
  EXPECT_EQ(Names(t.Path()), "FILE.PNG PIPE ");
}

// An input that is a device other than /dev/null, or a socket, would feed the
// run without end: it is a file that cannot be opened.
TEST(RealDisk, DevicesOtherThanDevNullAreNoInput) {
  std::unique_ptr<DiskFile> f;
  EXPECT_EQ(RealDisk().OpenForReading("/dev/zero", &f), kAccessDenied);
  EXPECT_EQ(RealDisk().OpenExisting("/dev/zero", &f), kAccessDenied);
  ASSERT_EQ(RealDisk().OpenForReading("/dev/null", &f), 0);
  uint8_t byte;
  EXPECT_EQ(f->Read(&byte, 1), 0);
}

// Run as root, the next input of a folder the last walk opened safely is
// opened in that folder: a folder swapped between two opens, for anyone's
// link, sends the run nowhere else. A name not there as written, or a link
// standing for it, is walked to again, by the link rule.
TEST(RealDisk, AnInputOfAFolderOpenedSafelyIsOpenedThereWhateverIsSwapped) {
  if (geteuid() != 0) GTEST_SKIP() << "inputs are walked as root, and links of another user need lchown";
  auto read = [](std::unique_ptr<DiskFile>& f) {
    uint8_t buf[16];
    long n = f->Read(buf, sizeof buf);
    return std::string(reinterpret_cast<char*>(buf), n > 0 ? n : 0);
  };
  for (uid_t linkOwner : {65534u, 0u}) {
    TestDir t;
    t.Write("TG/FILES/A.FB", "board");
    t.Write("TG/FILES/B.FB", "board");
    t.Write("TG/FILES/c.fb", "by case");
    t.Write("secret/A.FB", "secret");
    t.Write("secret/C.FB", "secret");
    t.Enter();
    std::unique_ptr<DiskFile> f;
    ASSERT_EQ(RealDisk().OpenForReading("TG\\FILES\\B.FB", &f), 0);
    std::filesystem::rename(t / "TG/FILES", t / "TG/OLD");
    std::filesystem::create_directory_symlink("../secret", t / "TG/FILES");
    ASSERT_EQ(lchown((t / "TG/FILES").c_str(), linkOwner, linkOwner), 0);
    ASSERT_EQ(RealDisk().OpenForReading("TG\\FILES\\A.FB", &f), 0);
    EXPECT_EQ(read(f), "board");
    // Found by case, it is walked to afresh: another user's link is refused.
    int code = RealDisk().OpenForReading("TG\\FILES\\C.FB", &f);
    if (linkOwner != 0) {
      EXPECT_EQ(code, kAccessDenied);
      continue;
    }
    ASSERT_EQ(code, 0);
    EXPECT_EQ(read(f), "secret");
  }
}

}  // namespace
