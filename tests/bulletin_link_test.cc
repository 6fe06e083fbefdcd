// A bulletin that is a symbolic link, replaced by a run as root: each link on
// the way is followed only when it is root's own or belongs to the owner of
// the folder holding it; otherwise the run ends with 5 and writes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "testing/headless_run.h"
#include "testing/test_board.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kRoot = 0, kNobody = 65534, kOther = 65533;

std::string Names(const std::string& folder) {
  std::string names;
  for (const auto& e : fs::directory_iterator(folder)) names += e.path().filename().string() + " ";
  return names;
}

TEST(BulletinLink, FollowedOnlyWhenTheRunnersOrTheFolderOwners) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give links and folders other owners";
  struct Case {
    const char* name;
    uid_t folderOwner, linkOwner;
    bool throughHop;  // the link points at a link of nobody's in a folder of root's
    bool followed;
  } cases[] = {
      {"root's own link", kNobody, kRoot, false, true},
      {"the folder owner's link", kNobody, kNobody, false, true},
      {"another user's link in root's folder", kRoot, kNobody, false, false},
      {"another user's link in a third user's folder", kOther, kNobody, false, false},
      {"an allowed link to another user's link", kRoot, kRoot, true, false},
  };
  for (const Case& c : cases) {
    TestDir dir;
    TestBoard().Write(dir);
    dir.Write("elsewhere/REAL.MSG", kOldBulletin);
    std::string real = dir / "elsewhere/REAL.MSG";
    ASSERT_EQ(chown(real.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    std::string to = real;
    if (c.throughHop) {
      fs::create_directories(dir / "hop");
      to = dir / "hop/HOP.MSG";
      fs::create_symlink(real, to);
      ASSERT_EQ(lchown(to.c_str(), kNobody, kNobody), 0);
    }
    std::string link = dir / "TG/BULL/VORNEDAL.MSG";
    fs::create_symlink(to, link);
    ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    ASSERT_EQ(chown((dir / "TG/BULL").c_str(), c.folderOwner, c.folderOwner), 0);

    std::string status = ShellOutput("cd " + ShellQuote(dir.Path()) + " && setsid " VORNEDAL_BIN
                                     " </dev/null >out 2>screen; echo $?");
    EXPECT_TRUE(fs::is_symlink(link)) << c.name;
    EXPECT_EQ(Names(dir / "TG/BULL"), "VORNEDAL.MSG ") << c.name;
    EXPECT_EQ(Names(dir / "elsewhere"), "REAL.MSG ") << c.name;
    if (c.followed) {
      EXPECT_EQ(status, "0\n") << c.name << ": " << dir.Read("out");
      EXPECT_NE(dir.Read("elsewhere/REAL.MSG"), kOldBulletin) << c.name;
      struct stat st;
      ASSERT_EQ(stat(real.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0640u) << c.name;
      EXPECT_EQ(st.st_uid, kNobody) << c.name;
    } else {
      EXPECT_EQ(status, "5\n") << c.name;
      EXPECT_EQ(dir.Read("out"), "Runtime error 005 at WriteBulletin TG\\BULL\\VORNEDAL.MSG.\n")
          << c.name;
      EXPECT_EQ(dir.Read("elsewhere/REAL.MSG"), kOldBulletin) << c.name;
    }
  }
}

}  // namespace
