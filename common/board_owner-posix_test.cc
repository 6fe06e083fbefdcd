/*
 * Checks RootRuleFor on statuses read back from real files, so owners and modes are what the
 * system stored. Each table row gets its own numbered parent folder with one entry in it, which is
 * given its owner and mode and then judged, with or without the parent's status. A link and a
 * device, which take no part in the table, follow at the end.
 */
#include "common/board_owner-posix.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "testing/test_dir.h"

namespace {

// The rule on real folders and files, owners given where the tests may.
TEST(RootRuleFor, EachPartByItsOwnerItsModeAndItsFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "giving files to other owners takes root";
  TestDir t;
  const struct {
    const char* what;
    // Octal digits as text, so that an empty string can stand for no parent at all; "1777" becomes
    // 01777 through std::stoul in base 8.
    const char* parentMode;  // "" for a part without a folder above (as "/")
    unsigned parentOwner;
    unsigned mode, owner, group;
    bool folder;
    RootVerdict verdict;
  } cases[] = {
      {"root's file", "", 0, 0644, 0, 0, false, RootVerdict::kGoOn},
      {"root's file group 0 may write", "", 0, 0664, 0, 0, false, RootVerdict::kGoOn},
      {"root's file another group may write", "", 0, 0664, 0, 100, false, RootVerdict::kWritable},
      {"root's file everyone may write", "", 0, 0646, 0, 0, false, RootVerdict::kWritable},
      {"root's folder everyone may write", "", 0, 0777, 0, 0, true, RootVerdict::kWritable},
      {"root's sticky folder everyone may write", "", 0, 01777, 0, 0, true, RootVerdict::kGoOn},
      {"a user's file", "", 0, 0600, 65534, 0, false, RootVerdict::kBecome},
      {"a user's folder of root's group", "", 0, 0770, 65534, 0, true, RootVerdict::kBecome},
      {"root's entry of a sticky folder", "1777", 0, 0644, 0, 0, false, RootVerdict::kGoOn},
      {"a user's entry of a sticky folder", "1777", 0, 0755, 65534, 65534, true,
       RootVerdict::kStrangerInSticky},
      {"a user's entry of a folder of root's alone", "0755", 0, 0755, 65534, 65534, true,
       RootVerdict::kBecome},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The counter gives each row a fresh folder, so mkdir never meets one left by the row before.
    std::string parent = t / ("p" + std::to_string(n++));
    ASSERT_EQ(mkdir(parent.c_str(), 0755), 0);
    if (*c.parentMode) chmod(parent.c_str(), std::stoul(c.parentMode, nullptr, 8));
    std::string part = parent + "/part";
    if (c.folder) {
      ASSERT_EQ(mkdir(part.c_str(), 0700), 0);
    } else {
      t.Write(part.substr(t.Path().size() + 1), "x");
    }
    ASSERT_EQ(chown(part.c_str(), c.owner, c.group), 0);
    // The mode is set by chmod because the umask cuts what mkdir asks for: under 022, 0777 would
    // arrive as 0755 and the row would test another case.
    ASSERT_EQ(chmod(part.c_str(), c.mode), 0);
    struct stat p, st;
    ASSERT_EQ(lstat(parent.c_str(), &p), 0);
    ASSERT_EQ(lstat(part.c_str(), &st), 0);
    EXPECT_EQ(RootRuleFor(*c.parentMode ? &p : nullptr, st), c.verdict);
  }
  // A link is left to the link rule, whoever owns it; a device is written
  // into, never replaced.
  std::string link = t / "link";
  ASSERT_EQ(symlink("/etc/passwd", link.c_str()), 0);
  ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  // lstat above gave the link's own status, so uid 65534 is seen here and still does not lead to
  // kBecome.
  EXPECT_EQ(RootRuleFor(nullptr, st), RootVerdict::kGoOn);
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_EQ(RootRuleFor(nullptr, st), RootVerdict::kGoOn);
}

}  // namespace
