// vornedal-view's picture to a character device or a FIFO is written into
// it, as any Unix tool writes to /dev/stdout or /dev/null; the node stays
// what it was. A file is still replaced whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/headless_run.h"

namespace {

#ifdef VORNEDAL_PNG_TESTS
TEST(OutputDevice, APictureIsWrittenIntoDevicesAndFifos) {
  TestDir dir;
  dir.Write("B.MSG", "|09Hello |12there\r\n");
  ASSERT_EQ(mkfifo((dir / "FIFO").c_str(), 0666), 0);
  std::string cd = "cd " + ShellQuote(dir.Path()) + " && ";
  const std::string magic = "\x89PNG\r\n\x1a\n";
  // Into a pipe through /dev/stdout, and into a FIFO with a reader.
  EXPECT_EQ(ShellOutput(cd + VORNEDAL_VIEW_BIN " --png /dev/stdout B.MSG | head -c 8"), magic);
  EXPECT_EQ(ShellOutput(cd + "{ head -c 8 FIFO & " VORNEDAL_VIEW_BIN " --png FIFO B.MSG; wait; }"),
            magic);
  std::vector<std::string> nodes = {"/dev/null", "FIFO"};
  // A copy of /dev/null of the test's own, where only root may make one.
  if (geteuid() == 0 && mknod((dir / "NULL").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    nodes.push_back("NULL");
  for (const std::string& d : nodes) {
    std::string path = d[0] == '/' ? d : dir / d;
    std::string reader = d == "FIFO" ? "{ cat FIFO >/dev/null & } && " : "";
    EXPECT_EQ(ShellOutput(cd + reader + VORNEDAL_VIEW_BIN " --png " + d + " B.MSG; echo $?"), "0\n")
        << d;
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0) << d;
    EXPECT_TRUE(d == "FIFO" ? S_ISFIFO(st.st_mode) : S_ISCHR(st.st_mode)) << d;
  }
  EXPECT_EQ(ShellOutput(cd + VORNEDAL_VIEW_BIN " --png PIC.PNG B.MSG; head -c 8 PIC.PNG"), magic);
}
#endif

}  // namespace
