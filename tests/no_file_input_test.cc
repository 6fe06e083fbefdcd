// Inputs that are no files: a device other than /dev/null, or a socket,
// standing for HISTORY.DAT, the avoid list or a .FB list would feed the run
// without end. Each is a file that cannot be opened, with that input's own
// status, in vornedal and in vornedal-check alike; /dev/null is an empty file.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>

#include "testing/headless_run.h"
#include "testing/test_board.h"

namespace {

namespace fs = std::filesystem;

void Socket(const std::string& path) {
  int s = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  path.copy(a.sun_path, sizeof a.sun_path - 1);
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << path;
  close(s);
}

TEST(NoFileInput, DevicesAndSocketsCannotBeOpened) {
  struct Case {
    const char* file;
    const char* device;  // nullptr: a socket
    int status;
    const char* says;  // on the run's screen or in the check's report
  } cases[] = {
      {"TG/DATA/HISTORY.DAT", "/dev/zero", 3, "Error accessing HISTORY.DAT"},
      {"TG/DATA/HISTORY.DAT", nullptr, 3, "Error accessing HISTORY.DAT"},
      {"VORNEDAL.AVD", "/dev/zero", 0, "VORNEDAL.AVD not found. Scanning all directories."},
      {"TG/FILES/UTILS.FB", "/dev/zero", 0, "UTILS.FB - skipping"},
      {"VORNEDAL.AVD", "/dev/null", 0, "Avoid list VORNEDAL.AVD: 0 entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " as " + (c.device ? c.device : "a socket"));
    TestDir dir;
    TestBoard().Write(dir);
    fs::remove(dir / c.file);
    if (c.device)
      fs::create_symlink(c.device, dir / c.file);
    else
      Socket(dir / c.file);
    HeadlessRun check = RunHeadlessMerged(dir.Path(), "env NO_COLOR= timeout 20 " VORNEDAL_CHECK_BIN);
    HeadlessRun run = RunHeadlessMerged(dir.Path(), "env NO_COLOR= timeout 20 " VORNEDAL_BIN);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(check.status, run.status);
    std::string said = run.out + check.out;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
  }
}

}  // namespace
