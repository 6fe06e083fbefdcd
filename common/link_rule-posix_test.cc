// The walk to a DOS name on a real tree: names found without regard to
// case in each opened folder, links followed to the end, where a missing
// part is told (for the check's words), and loops and refused links.
#include "common/link_rule-posix.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "common/board_owner-posix.h"
#include "common/board_owner.h"
#include "common/io_error.h"
#include "testing/test_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(WalkDosName, FindsEachPartInTheFolderItOpenedAndTellsWhatIsMissing) {
  TestDir t;
  t.Write("dos/c/Tg/Bull/Old.Msg", "old");
  fs::create_directory_symlink("dos/c", t / "C:");
  fs::create_directory_symlink("/nowhere/at/all", t / "D:");
  fs::create_symlink("Bull/Old.Msg", t / "dos/c/Tg/LINK.MSG");
  fs::create_symlink("GONE/X.MSG", t / "dos/c/Tg/DANGLING.MSG");
  fs::create_symlink("LOOP", t / "dos/c/Tg/LOOP");
  t.Enter();
  struct Case {
    const char* name;
    int code;
    bool exists;
    const char* target;  // where the walk ends: folder and entry
    const char* missingPart;
    const char* lookedIn;
  } cases[] = {
      {"C:\\TG\\BULL\\OLD.MSG", 0, true, "dos/c/Tg/Bull/Old.Msg", "", ""},
      {"c:\\tg\\bull\\NEW.MSG", 0, false, "dos/c/Tg/Bull/NEW.MSG", "", ""},
      {"C:\\TG\\LINK.MSG", 0, true, "dos/c/Tg/Bull/Old.Msg", "", ""},
      // A link that leads nowhere is where the new file goes.
      {"C:\\TG\\DANGLING.MSG", 0, false, "dos/c/Tg/DANGLING.MSG", "", ""},
      {"C:\\TG\\GONE\\X.MSG", kPathNotFound, false, "", "GONE", "C:/Tg"},
      {"D:\\TG\\X.MSG", kPathNotFound, false, "", "TG", "D:"},
      {"E:\\X.MSG", kPathNotFound, false, "", "E:", ""},
      {"C:\\TG\\BULL\\OLD.MSG\\X", kPathNotFound, false, "", "X", "C:/Tg/Bull/Old.Msg"},
      {"C:\\TG\\LOOP", kPathNotFound, false, "", "", ""},
  };
  for (const Case& c : cases) {
    DosWalk w = WalkDosName(c.name, true);
    EXPECT_EQ(w.code, c.code) << c.name;
    EXPECT_EQ(w.exists, c.exists) << c.name;
    if (!c.code) {
      EXPECT_EQ(w.Target(), c.target) << c.name;
    }
    EXPECT_EQ(w.missingPart, c.missingPart) << c.name;
    EXPECT_EQ(w.lookedIn, c.lookedIn) << c.name;
  }
  EXPECT_EQ(WalkDosName("C:\\TG\\LOOP", true).stop, ReplacePlan::kLinkLoop);
  // Not following the last part, the walk ends at the link itself.
  DosWalk link = WalkDosName("C:\\TG\\LINK.MSG", false);
  EXPECT_TRUE(link.exists && S_ISLNK(link.st.st_mode));
}

TEST(WalkDosName, AnotherUsersLinkInAnyPartIsRefusedAndNamed) {
  if (geteuid() != 0) GTEST_SKIP() << "links of another user are made with lchown, as root";
  TestDir t;
  t.Write("board/BULL/X.MSG", "x");
  fs::create_directory_symlink("board", t / "C:");
  fs::create_directory_symlink("BULL", t / "board/OUT");
  ASSERT_EQ(lchown((t / "board/OUT").c_str(), 65534, 65534), 0);
  t.Enter();
  for (const char* name : {"C:\\OUT\\X.MSG", "C:\\OUT\\NEW.MSG"}) {
    DosWalk w = WalkDosName(name, true);
    EXPECT_EQ(w.code, kAccessDenied) << name;
    EXPECT_EQ(w.stop, ReplacePlan::kLinkRefused) << name;
    EXPECT_EQ(w.link, "board/OUT") << name;
    EXPECT_EQ(w.pointsTo, "BULL") << name;
    EXPECT_EQ(w.linkOwner, 65534u) << name;
  }
}

// A walk that starts where the last one ended must find what a walk from the
// start finds, whatever changed on the way between the two: each case
// changes the tree after a first walk on the trail, then walks the trail and
// walks afresh.
TEST(WalkDosName, ATrailedWalkFindsWhatAWalkFromTheStartFinds) {
  struct Case {
    const char* what;
    const char* name;
    void (*change)(const TestDir& t);
    int code;  // what both walks end with
    bool asRoot;  // the change gives a link to another user
  } cases[] = {
      {"nothing changed", "C:\\TG\\FILES\\B.FB", [](const TestDir&) {}, 0, false},
      {"a list made since", "C:\\TG\\FILES\\C.FB",
       [](const TestDir& t) { t.Write("dos/c/TG/files/c.fb", "c"); }, 0, false},
      {"a list renamed to other letter case", "C:\\TG\\FILES\\A.FB",
       [](const TestDir& t) { fs::rename(t / "dos/c/TG/files/a.fb", t / "dos/c/TG/files/A.fB"); }, 0,
       false},
      {"a name that comes first in byte order", "C:\\TG\\FILES\\A.FB",
       [](const TestDir& t) { t.Write("dos/c/TG/files/A.fb", "first"); }, 0, false},
      {"a list removed", "C:\\TG\\FILES\\A.FB",
       [](const TestDir& t) { fs::remove(t / "dos/c/TG/files/a.fb"); }, 0, false},
      {"the folder's exact name made beside the one found by case", "C:\\TG\\FILES\\A.FB",
       [](const TestDir& t) { t.Write("dos/c/TG/FILES/a.fb", "exact"); }, 0, false},
      {"the folder renamed and another put in its place", "C:\\TG\\FILES\\A.FB",
       [](const TestDir& t) {
         fs::rename(t / "dos/c/TG/files", t / "dos/c/TG/OLD");
         t.Write("dos/c/TG/files/a.fb", "new");
       },
       0, false},
      {"the folder swapped for a link of the runner", "C:\\TG\\FILES\\A.FB",
       [](const TestDir& t) {
         fs::rename(t / "dos/c/TG/files", t / "dos/c/TG/OLD");
         fs::create_directory_symlink("OTHER", t / "dos/c/TG/files");
       },
       0, false},
      {"the drive's link pointed elsewhere", "C:\\TG\\FILES\\A.FB",
       [](const TestDir& t) {
         fs::remove(t / "C:");
         fs::create_directory_symlink("dos/d", t / "C:");
       },
       0, false},
      {"a folder on the way renamed", "C:\\TG\\FILES\\A.FB",
       [](const TestDir& t) { fs::rename(t / "dos/c/TG", t / "dos/c/TG.OLD"); }, kPathNotFound, false},
      {"the folder swapped for another user's link", "C:\\TG\\FILES\\A.FB",
       [](const TestDir& t) {
         fs::rename(t / "dos/c/TG/files", t / "dos/c/TG/OLD");
         fs::create_directory_symlink("OTHER", t / "dos/c/TG/files");
         ASSERT_EQ(lchown((t / "dos/c/TG/files").c_str(), 65534, 65534), 0);
       },
       kAccessDenied, true},
      {"the drive's link given to another user", "C:\\TG\\FILES\\A.FB",
       [](const TestDir& t) { ASSERT_EQ(lchown((t / "C:").c_str(), 65534, 65534), 0); }, kAccessDenied,
       true},
  };
  for (const Case& c : cases) {
    if (c.asRoot && geteuid() != 0) continue;  // links of another user are made with lchown, as root
    TestDir t;
    if (!t.CaseSensitive()) GTEST_SKIP() << "names that differ in case are one file here";
    for (const char* tree : {"dos/c", "dos/d"}) {
      t.Write(std::string(tree) + "/TG/files/a.fb", tree);
      t.Write(std::string(tree) + "/TG/files/B.FB", "b");
      t.Write(std::string(tree) + "/TG/OTHER/a.fb", "other");
    }
    fs::create_directory_symlink("dos/c", t / "C:");
    // An old tree, as a board's is: a change made now is a change of the
    // folder's time, however coarse the clock.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(t.Path()))
      if (e.is_directory() && !e.is_symlink())
        fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::hours(24));
    t.Enter();
    WalkTrail trail;
    ASSERT_EQ(WalkDosName("C:\\TG\\FILES\\A.FB", true, &trail).code, 0) << c.what;
    c.change(t);
    DosWalk trailed = WalkDosName(c.name, true, &trail);
    DosWalk fresh = WalkDosName(c.name, true);
    EXPECT_EQ(fresh.code, c.code) << c.what;
    EXPECT_EQ(trailed.code, fresh.code) << c.what;
    EXPECT_EQ(trailed.stop, fresh.stop) << c.what;
    EXPECT_EQ(trailed.link, fresh.link) << c.what;
    EXPECT_EQ(trailed.exists, fresh.exists) << c.what;
    EXPECT_EQ(trailed.Target(), fresh.Target()) << c.what;
    EXPECT_EQ(trailed.steps, fresh.steps) << c.what;
    if (fresh.exists) {
      EXPECT_EQ(trailed.st.st_ino, fresh.st.st_ino) << c.what;
    }
  }
}

// The trail belongs to the folder the walk started in: from another one,
// the same relative name is another file.
TEST(WalkDosName, ATrailIsNotTakenFromAnotherCurrentFolder) {
  TestDir one, two;
  one.Write("TG/FILES/A.FB", "one");
  two.Write("TG/FILES/A.FB", "two");
  WalkTrail trail;
  one.Enter();
  ASSERT_EQ(WalkDosName("TG\\FILES\\A.FB", true, &trail).code, 0);
  two.Enter();
  DosWalk w = WalkDosName("TG\\FILES\\A.FB", true, &trail);
  ASSERT_EQ(w.code, 0);
  struct stat there;
  ASSERT_EQ(stat((two / "TG/FILES/A.FB").c_str(), &there), 0);
  EXPECT_EQ(w.st.st_ino, there.st_ino);
}

// The walk's steps, one by one, on real trees.

// Where a walk starts: the current folder for a relative name, "/" for an
// absolute one, the end of a trail's route for a name in the same folder.
TEST(WalkSteps, StartFromTheCurrentFolderFromTheRootOrFromTheTrail) {
  TestDir t;
  t.Write("TG/FILES/A.FB", "a");
  t.Write("TG/FILES/B.FB", "b");
  t.Enter();
  DosWalk relative = WalkDosName("TG\\FILES\\A.FB", true);
  EXPECT_EQ(relative.Target(), "TG/FILES/A.FB");
  DosWalk absolute = WalkDosName(t / "TG/FILES/A.FB", true);
  EXPECT_EQ(absolute.Target(), t / "TG/FILES/A.FB");
  EXPECT_EQ(absolute.st.st_ino, relative.st.st_ino);
  EXPECT_EQ(WalkDosName("/", true).stop, ReplacePlan::kNotAFile);
  WalkTrail trail;
  ASSERT_EQ(WalkDosName("TG\\FILES\\A.FB", true, &trail).code, 0);
  DosWalk resumed = WalkDosName("TG\\FILES\\B.FB", true, &trail);
  EXPECT_EQ(resumed.Target(), "TG/FILES/B.FB");
  EXPECT_TRUE(resumed.exists);
}

// The route to the last part's folder is kept, and that folder serves the
// next name in it, by the same parts and the same user.
TEST(WalkSteps, TheRouteKeptServesANameOfTheSameFolderOnly) {
  TestDir t;
  t.Write("TG/FILES/A.FB", "a");
  t.Write("TG/DATA/X.DAT", "x");
  t.Enter();
  WalkTrail trail;
  ASSERT_EQ(WalkDosName("TG\\FILES\\A.FB", true, &trail).code, 0);
  EXPECT_EQ(trail.route.folderHost, "TG/FILES");
  std::string entry;
  int at = HeldFolderFor(trail, "TG\\FILES\\B.FB", geteuid(), &entry);
  EXPECT_GE(at, 0);
  EXPECT_EQ(entry, "B.FB");
  EXPECT_EQ(HeldFolderFor(trail, "TG\\DATA\\X.DAT", geteuid(), &entry), -1);
  EXPECT_EQ(HeldFolderFor(trail, "TG\\FILES\\", geteuid(), &entry), -1);
  EXPECT_EQ(HeldFolderFor(trail, "TG\\FILES\\A.FB", geteuid() + 1, &entry), -1);
}

// A part is taken as written; else the first name in byte order that
// matches it without regard to case.
TEST(WalkSteps, LookUpTakesTheNameAsWrittenThenTheFirstByCase) {
  TestDir t;
  if (!t.CaseSensitive()) GTEST_SKIP() << "names that differ in case are one file here";
  t.Write("d/a.fb", "lower");
  t.Write("d/A.fb", "first");
  t.Write("d/X.FB", "x");
  t.Write("d/x.FB", "x lower");
  t.Enter();
  EXPECT_EQ(WalkDosName("D\\A.FB", true).Target(), "d/A.fb");
  EXPECT_EQ(WalkDosName("D\\x.FB", true).Target(), "d/x.FB");
  EXPECT_EQ(WalkDosName("D\\NONE.FB", true).Target(), "d/NONE.FB");
}

// A link is followed to its end, each hop one step line; one to an
// absolute path starts again at "/".
TEST(WalkSteps, FollowLinkWalksOnFromWhereTheLinkLeads) {
  TestDir t;
  t.Write("real/B.MSG", "b");
  fs::create_directory_symlink(t / "real", t / "ABS");
  fs::create_directory_symlink("real", t / "REL");
  t.Enter();
  DosWalk abs = WalkDosName("ABS\\B.MSG", true);
  EXPECT_EQ(abs.Target(), t / "real/B.MSG");
  EXPECT_EQ(abs.steps, std::vector<std::string>{"follows the link ABS to " + t / "real"});
  DosWalk rel = WalkDosName("REL\\B.MSG", true);
  EXPECT_EQ(rel.Target(), "real/B.MSG");
  EXPECT_EQ(rel.steps, std::vector<std::string>{"follows the link REL to real"});
}

// A folder is entered from the one before; a name ending in a separator
// names the folder itself, and a file where a folder should be is a
// missing path.
TEST(WalkSteps, EnterFolderOpensEachFolderAndNoFile) {
  TestDir t;
  t.Write("TG/BULL/OLD.MSG", "old");
  t.Enter();
  DosWalk folder = WalkDosName("TG\\BULL\\", true);
  EXPECT_EQ(folder.code, 0);
  EXPECT_EQ(folder.entry, ".");
  EXPECT_TRUE(folder.exists && S_ISDIR(folder.st.st_mode));
  DosWalk file = WalkDosName("TG\\BULL\\OLD.MSG\\NEW.MSG", true);
  EXPECT_EQ(file.stop, ReplacePlan::kFolderMissing);
  EXPECT_EQ(file.lookedIn, "TG/BULL/OLD.MSG");
}

// Run as root, each part is judged: a folder of another user makes the run
// that user and the walk goes on as that user; a folder everyone may write
// is refused. In a child, as the switch is the whole process's.
TEST(WalkSteps, JudgeBecomesTheUserOrRefusesAsRoot) {
  if (geteuid() != 0) GTEST_SKIP() << "only root is judged";
  TestDir t;
  t.Write("users/A.FB", "a");
  t.Write("open/A.FB", "a");
  ASSERT_EQ(chown((t / "users").c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod((t / "open").c_str(), 0777), 0);
  t.Enter();
  auto inChild = [](const char* name) {
    pid_t pid = fork();
    if (pid == 0) {
      StartRootRule("walk");
      DosWalk w = WalkDosName(name, true);
      bool refused = PendingRefusal().find("walk: ") == 0;
      _exit(w.code == 0 && geteuid() == 65534 ? 10 : w.code == kAccessDenied && refused ? 11 : 12);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(inChild("USERS\\A.FB"), 10);
  EXPECT_EQ(inChild("OPEN\\A.FB"), 11);
}

}  // namespace
