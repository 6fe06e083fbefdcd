// An install into a fresh prefix holds the programs, their manual pages, the
// documents and the systemd units, and every page renders cleanly.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "testing/headless_run.h"

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
}

TEST(Install, PrefixHoldsProgramsAndManualPages) {
  TestDir prefix;
  std::string log =
      ShellOutput(ShellQuote(CMAKE_BIN) + " --install " + ShellQuote(VORNEDAL_BUILD_DIR) +
                  " --prefix " + ShellQuote(prefix.Path()) + " 2>&1; echo \"status $?\"");
  ASSERT_NE(log.find("status 0\n"), std::string::npos) << log;

  for (std::string p : {"vornedal", "vornedal-config", "vornedal-view",
                        "vornedal-check", "vornedal-history"}) EXPECT_TRUE(IsExecutableFile(prefix / ("bin/" + p))) << p;
  for (const char* file : {"share/doc/vornedal/README.md", "share/doc/vornedal/sysop-guide.md",
                           "share/doc/vornedal/LICENSE", "lib/systemd/system/vornedal@.service",
                           "lib/systemd/system/vornedal@.timer"})
    EXPECT_TRUE(std::ifstream(prefix / file).good()) << file;

  struct Page {
    const char* path;
    const char* title;  // the page's header
  };
  const Page pages[] = {
      {"share/man/man1/vornedal.1", "VORNEDAL(1)"},
      {"share/man/man1/vornedal-config.1", "VORNEDAL-CONFIG(1)"},
      {"share/man/man1/vornedal-view.1", "VORNEDAL-VIEW(1)"},
      {"share/man/man1/vornedal-check.1", "VORNEDAL-CHECK(1)"},
      {"share/man/man1/vornedal-history.1", "VORNEDAL-HISTORY(1)"},
      {"share/man/man5/VORNEDAL.CFG.5", "VORNEDAL.CFG(5)"},
  };
  for (const Page& page : pages) {
    std::string file = prefix / page.path;
    ASSERT_TRUE(std::ifstream(file).good()) << page.path;
    std::string cmd = "LC_ALL=C.UTF-8 MANWIDTH=80 man -l --warnings " + ShellQuote(file);
    std::string warnings = ShellOutput(cmd + " 2>&1 >/dev/null");
    EXPECT_EQ(warnings, "") << page.path;
    std::string text = ShellOutput(cmd + " 2>/dev/null");
    EXPECT_EQ(text.substr(0, text.find(' ')), page.title) << page.path;
    EXPECT_NE(text.find("\nNAME\n"), std::string::npos) << page.path;
    EXPECT_NE(text.find("\nSEE ALSO\n"), std::string::npos) << page.path;
  }
}

}  // namespace
