// A bulletin that is a loop of links: the run cannot put a bulletin in place,
// ends with 3 and leaves the links as they were; the check says so first.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/headless_run.h"
#include "testing/test_board.h"

namespace {

namespace fs = std::filesystem;

TEST(BulletinLinkLoop, EndsTheRunWith3AndTouchesNoLink) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> links;  // in TG/BULL: name, target
  } cases[] = {
      {"a link to itself", {{"VORNEDAL.MSG", "VORNEDAL.MSG"}}},
      {"two links to each other", {{"VORNEDAL.MSG", "LOOP.MSG"}, {"LOOP.MSG", "VORNEDAL.MSG"}}},
      {"a loop through another folder",
       {{"VORNEDAL.MSG", "../ELSE/A.MSG"}, {"../ELSE/A.MSG", "../BULL/VORNEDAL.MSG"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDir dir;
    TestBoard().Write(dir);
    fs::create_directories(dir / "TG/ELSE");
    for (const auto& [name, target] : c.links)
      fs::create_symlink(target, dir / (std::string("TG/BULL/") + name));
    HeadlessRun check = RunHeadless(dir.Path(), VORNEDAL_CHECK_BIN);
    std::string report = check.out + check.err;
    EXPECT_NE(report.find("loop of links"), std::string::npos) << report;
    EXPECT_NE(report.find("Exit status 3"), std::string::npos) << report;

    HeadlessRun run = RunHeadless(dir.Path(), VORNEDAL_BIN);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "Runtime error 003 at WriteBulletin TG\\BULL\\VORNEDAL.MSG.\n");
    for (const auto& [name, target] : c.links) {
      fs::path link = dir / (std::string("TG/BULL/") + name);
      ASSERT_TRUE(fs::is_symlink(link)) << name;
      EXPECT_EQ(fs::read_symlink(link), target) << name;
    }
    // Nothing beside the links: no bulletin, no temporary file.
    size_t linksHere = 0, entries = 0;
    for (const auto& [name, target] : c.links)
      linksHere += std::string(name).find('/') == std::string::npos;
    for (const auto& e : fs::directory_iterator(dir / "TG/BULL")) {
      EXPECT_TRUE(e.is_symlink()) << e.path();
      ++entries;
    }
    EXPECT_EQ(entries, linksHere);
  }
}

}  // namespace
