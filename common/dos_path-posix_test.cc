#include "common/dos_path.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "common/io_error.h"
#include "testing/test_dir.h"

namespace {

constexpr char kCaseBlind[] = "the file system here takes two names differing in case as one";

TEST(ResolveDosPath, MapsDosNamesOntoTheHost) {
  TestDir t;
  if (!t.CaseSensitive()) GTEST_SKIP() << kCaseBlind;
  t.Write("dos/c/Telegard/Data/history.dat", "h");
  t.Write("dos/c/Telegard/Data/HISTORY.DAT.bak", "b");
  t.Write("dos/c/Telegard/config.tg", "lower twin");
  t.Write("dos/c/Telegard/CONFIG.TG", "upper twin");
  t.Write("board/FAREAS.DAT", "f");
  std::filesystem::create_directory_symlink(t / "dos/c", t / "C:");
  t.Enter();

  struct Case {
    std::string name;
    int error;
    bool exists;
    std::string host;
  } cases[] = {
      {"C:\\TELEGARD\\DATA\\HISTORY.DAT", 0, true, "C:/Telegard/Data/history.dat"},
      {"c:\\telegard\\data\\History.Dat", 0, true, "C:/Telegard/Data/history.dat"},
      {"C:\\TELEGARD\\DATA\\NEW.MSG", 0, false, "C:/Telegard/Data/NEW.MSG"},
      {"C:\\TELEGARD\\NOWHERE\\HISTORY.DAT", kPathNotFound, false, ""},
      {"D:\\TG\\CONFIG.TG", kPathNotFound, false, ""},
      {"board\\fareas.dat", 0, true, "board/FAREAS.DAT"},
      {t.Path() + "/board/FAREAS.DAT", 0, true, t.Path() + "/board/FAREAS.DAT"},
      {t.Path() + "/BOARD/Fareas.Dat", 0, true, t.Path() + "/board/FAREAS.DAT"},
      {"C:\\TELEGARD\\DATA\\", 0, true, "C:/Telegard/Data"},
      {"C:\\TELEGARD\\DAT\\", kPathNotFound, false, ""},
  };
  for (const Case& k : cases) {
    ResolvedPath r = ResolveDosPath(k.name);
    EXPECT_EQ(r.error, k.error) << k.name;
    if (k.error) continue;
    EXPECT_EQ(r.exists, k.exists) << k.name;
    EXPECT_EQ(r.host, k.host) << k.name;
  }
  // An exact name wins; else the first match in byte order.
  EXPECT_EQ(ResolveDosPath("C:\\TELEGARD\\config.tg").host, "C:/Telegard/config.tg");
  EXPECT_EQ(ResolveDosPath("C:\\TELEGARD\\Config.Tg").host, "C:/Telegard/CONFIG.TG");
}

TEST(ResolveDosPath, NamesTheFirstMissingPartAndTheFolderItWasLookedFor) {
  TestDir t;
  t.Write("dos/c/Telegard/Data/HISTORY.DAT", "h");
  std::filesystem::create_directory_symlink(t / "dos/c", t / "C:");
  t.Enter();
  struct Case {
    std::string name, missingPart, lookedIn, wouldBe;
  } cases[] = {
      {"C:\\TELEGARD\\DATA\\HISTORY.DAT", "", "", ""},
      {"C:\\TELEGARD\\FILES\\GAMES.FB", "FILES", "C:/Telegard", "C:/Telegard/FILES/GAMES.FB"},
      {"C:\\TELEGARD\\DATA\\FAREAS.DAT", "FAREAS.DAT", "C:/Telegard/Data",
       "C:/Telegard/Data/FAREAS.DAT"},
      {"D:\\TG\\CONFIG.TG", "D:", "", "D:/TG/CONFIG.TG"},
      {"NOWHERE\\VORNEDAL.AVD", "NOWHERE", "", "NOWHERE/VORNEDAL.AVD"},
      {t.Path() + "/gone/X", "gone", t.Path(), t.Path() + "/gone/X"},
  };
  for (const Case& k : cases) {
    ResolvedPath r = ResolveDosPath(k.name);
    EXPECT_EQ(r.missingPart, k.missingPart) << k.name;
    EXPECT_EQ(r.lookedIn, k.lookedIn) << k.name;
    EXPECT_EQ(r.wouldBe, k.wouldBe) << k.name;
  }
}

// The whole-path look a lookup takes first must give what the look at each
// part gives: exact names, other case, links (dangling, looping, up), a file
// on the way, "." and "..", separators doubled and trailing.
TEST(ResolveDosPath, TheFirstLookAtTheWholePathChangesNothing) {
  TestDir t;
  if (!t.CaseSensitive()) GTEST_SKIP() << kCaseBlind;
  t.Write("dos/c/TG/Data/history.dat", "h");
  t.Write("dos/c/TG/CONFIG.TG", "c");
  std::filesystem::create_directory_symlink(t / "dos/c", t / "C:");
  std::filesystem::create_directory_symlink("..", t / "dos/c/UP");
  std::filesystem::create_symlink("gone", t / "dos/c/DANGLING");
  std::filesystem::create_symlink("LOOP", t / "dos/c/LOOP");
  t.Enter();
  for (const char* name :
       {"C:\\TG\\Data\\history.dat", "C:\\TG\\DATA\\HISTORY.DAT", "C:\\TG\\CONFIG.TG\\",
        "C:\\TG\\CONFIG.TG\\..", "C:\\UP\\c\\TG", "C:\\UP\\C\\TG", "C:\\DANGLING",
        "C:\\LOOP\\X", "C:\\TG\\.\\..\\TG\\\\Data\\", "C:\\TG\\NEW.MSG", "C:TG\\CONFIG.TG",
        "dos\\c\\tg", "/", "C:"}) {
    ResolvedPath a = ResolveDosPath(name, false), b = ResolveDosPath(name, true);
    EXPECT_EQ(a.error, b.error) << name;
    EXPECT_EQ(a.exists, b.exists) << name;
    EXPECT_EQ(a.host, b.host) << name;
    EXPECT_EQ(a.missingPart, b.missingPart) << name;
    EXPECT_EQ(a.lookedIn, b.lookedIn) << name;
    EXPECT_EQ(a.wouldBe, b.wouldBe) << name;
  }
}

// A folder whose listing fails (here: search but no read permission, for a
// user other than root) is an error of its own, never a name that is not
// there, so no second file of another case is made beside the real one.
TEST(ResolveDosPath, AFolderThatCannotBeListedIsAnErrorNotAMissingName) {
  TestDir t;
  t.Write("locked/name.dat", "x");
  std::filesystem::permissions(t.Path(), std::filesystem::perms(0755));
  std::filesystem::permissions(t / "locked", std::filesystem::perms(0311));
  t.Enter();
  struct Case {
    const char* name;
    int error;
  } cases[] = {
      {"LOCKED\\NAME.DAT", kAccessDenied},  // its case differs: a listing is needed
      {"LOCKED\\NEW.DAT", kAccessDenied},   // a new name too: there may be a twin
      {"LOCKED\\name.dat", 0},              // an exact name needs no listing
  };
  for (const Case& k : cases) {
    pid_t pid = fork();
    if (pid == 0) {
      if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
        _exit(99);
      _exit(ResolveDosPath(k.name).error);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), k.error) << k.name;
  }
}

}  // namespace
