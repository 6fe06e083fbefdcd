#include "check/bulletin_target.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/io_error.h"
#include "testing/test_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(CheckBulletinTarget, ALinkIsFollowedOnlyWhenItsOwnerMayBeTrusted) {
  if (geteuid() != 0) GTEST_SKIP() << "links of another user are made with lchown, as root";
  struct Case {
    const char* what;
    unsigned folderOwner, linkOwner;
    int code;
    bool followed;
  } cases[] = {
      {"the running user's link", 0, 0, 0, true},
      {"the folder owner's link", 65534, 65534, 0, true},
      {"a stranger's link in root's folder", 0, 65534, kAccessDenied, false},
  };
  for (const Case& k : cases) {
    TestDir t;
    t.Write("etc/passwd", "precious");
    fs::create_directories(t / "BULL");
    fs::create_symlink(t / "etc/passwd", t / "BULL/VORNEDAL.MSG");
    ASSERT_EQ(chown((t / "BULL").c_str(), k.folderOwner, k.folderOwner), 0);
    ASSERT_EQ(lchown((t / "BULL/VORNEDAL.MSG").c_str(), k.linkOwner, k.linkOwner), 0);
    t.Enter();
    BulletinTarget b = CheckBulletinTarget("BULL\\VORNEDAL.MSG");
    EXPECT_EQ(b.code, k.code) << k.what;
    EXPECT_EQ(b.writesTo == t / "etc/passwd", k.followed) << k.what << " " << b.writesTo;
    EXPECT_EQ(t.Read("etc/passwd"), "precious");
  }
}

TEST(CheckBulletinTarget, ALinkToNothingIsReplacedLikeAMissingBulletin) {
  TestDir t;
  fs::create_directories(t / "BULL");
  fs::create_symlink("../gone/X.MSG", t / "BULL/VORNEDAL.MSG");
  t.Enter();
  BulletinTarget b = CheckBulletinTarget("BULL\\VORNEDAL.MSG");
  EXPECT_EQ(b.code, 0);
  EXPECT_FALSE(b.exists);
  EXPECT_EQ(b.host, "BULL/VORNEDAL.MSG");
  // Every link on the way is judged, the last one too, even when it leads
  // nowhere: the run does not look past a link it may not follow.
  if (geteuid() != 0) return;
  ASSERT_EQ(lchown((t / "BULL/VORNEDAL.MSG").c_str(), 65534, 65534), 0);
  EXPECT_EQ(CheckBulletinTarget("BULL\\VORNEDAL.MSG").code, kAccessDenied);
  fs::create_directories(t / "board");
  t.Write("board/REAL.MSG", "old");
  fs::remove(t / "BULL/VORNEDAL.MSG");
  fs::create_symlink("../board/LINK.MSG", t / "BULL/VORNEDAL.MSG");
  fs::create_symlink("REAL.MSG", t / "board/LINK.MSG");
  b = CheckBulletinTarget("BULL\\VORNEDAL.MSG");
  EXPECT_EQ(b.code, 0);
  EXPECT_EQ(b.host, "BULL/VORNEDAL.MSG");
  EXPECT_EQ(b.writesTo, "BULL/../board/REAL.MSG");
}

}  // namespace
