// The walk to a DOS name on a real tree: names found without regard to
// case in each opened folder, links followed to the end, where a missing
// part is told (for the check's words), and loops and refused links.
#include "common/link_rule-posix.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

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

}  // namespace
