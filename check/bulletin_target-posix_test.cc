#include "check/bulletin_target.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/disk_interface.h"
#include "common/io_error.h"
#include "common/memory_disk.h"
#include "testing/test_dir.h"

namespace fs = std::filesystem;

namespace {

// Only the runner's own links and root's are followed; the owner of the
// folder holding a link is trusted no more than anyone else.
TEST(CheckBulletinTarget, ALinkIsFollowedOnlyWhenItIsTheRunnersOrRoots) {
  if (geteuid() != 0) GTEST_SKIP() << "links of another user are made with lchown, as root";
  struct Case {
    const char* what;
    unsigned folderOwner, linkOwner;
    int code;
    bool followed;
  } cases[] = {
      {"the running user's link", 0, 0, 0, true},
      {"the folder owner's link", 65534, 65534, kAccessDenied, false},
      {"root's link in another user's folder", 65534, 0, 0, true},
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
    BulletinTarget b = CheckBulletinTarget(RealDisk(), "BULL\\VORNEDAL.MSG");
    EXPECT_EQ(b.code, k.code) << k.what;
    EXPECT_EQ(b.writesTo == t / "etc/passwd", k.followed) << k.what << " " << b.writesTo;
    EXPECT_EQ(t.Read("etc/passwd"), "precious");
    if (!k.followed) {
      std::string said;
      for (const std::string& n : b.notes) said += n + "\n";
      // The link, its owner and the rule.
      EXPECT_NE(said.find(t / "etc/passwd"), std::string::npos) << said;
      EXPECT_NE(said.find("made by nobody"), std::string::npos) << said;
      EXPECT_NE(said.find("followed only when it belongs to the user running vornedal or to root"),
                std::string::npos)
          << said;
    }
  }
}

// The check reports the plan of the disk it is given: in memory too.
TEST(CheckBulletinTarget, ReportsThePlanOfTheDiskItIsGiven) {
  MemoryDisk disk;
  disk.Put("BULL\\OLD.MSG", "old");
  disk.AddFolder("BULL\\VORNEDAL.MSG");
  disk.Put("BULL\\RO.MSG", "old");
  disk.SetReadOnly("BULL\\RO.MSG");
  struct {
    const char* name;
    int code;
    bool exists;
    const char* says;
  } cases[] = {
      {"BULL\\NEW.MSG", 0, false, "no bulletin there yet"},
      {"bull\\old.msg", 0, true, "the old bulletin can be written"},
      {"GONE\\NEW.MSG", kPathNotFound, false, "its folder is not there"},
      {"BULL\\VORNEDAL.MSG", kAccessDenied, true, "a folder stands where the bulletin should be"},
      {"BULL\\RO.MSG", kAccessDenied, true, "the old bulletin cannot be written"},
  };
  for (const auto& k : cases) {
    BulletinTarget b = CheckBulletinTarget(disk, k.name);
    std::string said;
    for (const std::string& n : b.notes) said += n + "\n";
    EXPECT_EQ(b.code, k.code) << k.name;
    EXPECT_EQ(b.exists, k.exists) << k.name;
    EXPECT_NE(said.find(k.says), std::string::npos) << k.name << ": " << said;
    EXPECT_EQ(disk.ReplaceWhole(k.name, "new"), k.code) << k.name;
  }
  EXPECT_EQ(disk.Content("BULL\\OLD.MSG"), "new");
  EXPECT_EQ(disk.Content("BULL\\RO.MSG"), "old");
}

TEST(CheckBulletinTarget, ALinkToNothingIsReplacedLikeAMissingBulletin) {
  TestDir t;
  fs::create_directories(t / "BULL");
  fs::create_symlink("../gone/X.MSG", t / "BULL/VORNEDAL.MSG");
  t.Enter();
  BulletinTarget b = CheckBulletinTarget(RealDisk(), "BULL\\VORNEDAL.MSG");
  EXPECT_EQ(b.code, 0);
  EXPECT_FALSE(b.exists);
  EXPECT_EQ(b.host, "BULL/VORNEDAL.MSG");
  // Every link on the way is judged, the last one too, even when it leads
  // nowhere: the run does not look past a link it may not follow.
  if (geteuid() != 0) GTEST_SKIP() << "links of another user are made with lchown, as root";
  ASSERT_EQ(lchown((t / "BULL/VORNEDAL.MSG").c_str(), 65534, 65534), 0);
  EXPECT_EQ(CheckBulletinTarget(RealDisk(), "BULL\\VORNEDAL.MSG").code, kAccessDenied);
  fs::create_directories(t / "board");
  t.Write("board/REAL.MSG", "old");
  fs::remove(t / "BULL/VORNEDAL.MSG");
  fs::create_symlink("../board/LINK.MSG", t / "BULL/VORNEDAL.MSG");
  fs::create_symlink("REAL.MSG", t / "board/LINK.MSG");
  b = CheckBulletinTarget(RealDisk(), "BULL\\VORNEDAL.MSG");
  EXPECT_EQ(b.code, 0);
  EXPECT_EQ(b.host, "BULL/VORNEDAL.MSG");
  EXPECT_EQ(b.writesTo, "BULL/../board/REAL.MSG");
}

// The report names the part of the way that is a link: the drive's "C:",
// the bulletin itself, or both.
TEST(CheckBulletinTarget, NamesThePartOfTheWayThatIsALink) {
  struct Case {
    const char* what;
    bool driveIsLink, bulletinIsLink;
  } cases[] = {
      {"a drive link", true, false},
      {"a bulletin link", false, true},
      {"both", true, true},
  };
  for (const Case& k : cases) {
    TestDir t;
    fs::create_directories(t / "dosbox/c/BULL");
    t.Write("dosbox/c/BULL/REAL.MSG", "old");
    std::string drive = k.driveIsLink ? "C:" : "dosbox/c";
    if (k.driveIsLink) fs::create_directory_symlink(t / "dosbox/c", t / "C:");
    std::string name = k.bulletinIsLink ? "VORNEDAL.MSG" : "REAL.MSG";
    if (k.bulletinIsLink) fs::create_symlink("REAL.MSG", t / "dosbox/c/BULL/VORNEDAL.MSG");
    t.Enter();
    BulletinTarget b = CheckBulletinTarget(RealDisk(), drive + "\\BULL\\" + name);
    std::string said;
    for (const std::string& n : b.notes) said += n + "\n";
    EXPECT_EQ(b.code, 0) << k.what << ": " << said;
    std::string onTheWay = "C: on the way is a link to " + t / "dosbox/c" + "\n";
    EXPECT_EQ(said.find(onTheWay) != std::string::npos, k.driveIsLink) << k.what << ": " << said;
    std::string itself = "the bulletin is a link to ";
    EXPECT_EQ(said.find(itself) != std::string::npos, k.bulletinIsLink) << k.what << ": " << said;
    std::string goesTo = "the new bulletin goes to " + t / "dosbox/c/BULL/REAL.MSG";
    EXPECT_EQ(said.find(goesTo) != std::string::npos, !k.bulletinIsLink) << k.what << ": " << said;
  }
}

}  // namespace
