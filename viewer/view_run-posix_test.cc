// The viewer on the real disk of a POSIX host: file times past 2038 (the
// cross build runs this on 32-bit ARM under qemu-user) and time zones.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "common/disk_interface.h"
#include "testing/test_dir.h"
#include "tests/sample_bulletin.h"
#include "viewer/view_run.h"

namespace {

constexpr int64_t kJune2040Noon = 2222164800;  // 2040-06-01 12:00 UTC

// The time zone of the test, and the host's again afterwards.
class TimeZone {
 public:
  explicit TimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~TimeZone() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

ViewResult ViewOnRealDisk(const std::vector<std::string>& args) {
  ViewOptions options;
  EXPECT_EQ(ParseViewOptions(args, &options), "");
  ViewHost host{RealDisk(), [](std::string*, size_t) { return 0; }, 0};
  return RunView(host, options);
}

TEST(RunViewOnRealDisk, FilesAndFoldersDatedAfter2038) {
  TestDir dir;
  dir.Write("VORNEDAL.MSG", Cp437File(kSampleBulletin));
  ASSERT_EQ(mkdir((dir / "AREA").c_str(), 0755), 0);
  timespec times[2] = {{kJune2040Noon, 0}, {kJune2040Noon, 0}};
  for (const char* name : {"VORNEDAL.MSG", "AREA"})
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / name).c_str(), times, 0), 0) << name;
  dir.Enter();

  FileStat file, folder;
  ASSERT_EQ(RealDisk().Stat("vornedal.msg", &file), 0);
  EXPECT_EQ(file.type, FileStat::kFile);
  EXPECT_EQ(file.size, Cp437File(kSampleBulletin).size());
  EXPECT_EQ(file.modified, kJune2040Noon);
  ASSERT_EQ(RealDisk().Stat("AREA", &folder), 0);
  EXPECT_EQ(folder.type, FileStat::kFolder);
  EXPECT_EQ(folder.modified, kJune2040Noon);

  // The day of the record in the host's zone; the time under the page in
  // UTC whatever the zone, as the history's page says it.
  const char* made = "<time datetime=\"2040-06-01T12:00Z\">2040-06-01 12:00 UTC</time>";
  struct Zone {
    const char *tz, *day;
  } zones[] = {{"UTC0", "20400601"}, {"XST-5:30", "20400601"}, {"YST13", "20400531"}};
  for (const Zone& z : zones) {
    TimeZone zone(z.tz);
    ViewResult ansi = ViewOnRealDisk({"--ansi", "VORNEDAL.MSG"});
    ASSERT_EQ(ansi.status, 0) << ansi.err;
    EXPECT_EQ(ansi.out.substr(ansi.out.size() - 128 + 82, 8), z.day) << z.tz;
    ViewResult page = ViewOnRealDisk({"--html", "VORNEDAL.MSG"});
    EXPECT_NE(page.out.find(std::string("<p class=\"made\">Made ") + made + "</p>\n"),
              std::string::npos)
        << z.tz;
  }
  for (const char* name : {"AREA", "area", "AREA/"}) {
    ViewResult r = ViewOnRealDisk({"--ansi", name});
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_EQ(r.err, "vornedal-view: " + std::string(name) + ": Is a directory\n");
  }
}

}  // namespace
