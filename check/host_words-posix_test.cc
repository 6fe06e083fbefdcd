// ShellWord's word, pasted into the shell as the check prints it, must be
// one argument holding exactly the path.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "check/host_words.h"

namespace {

// What sh makes of the line: each argument of printf between brackets.
std::string AsTheShellReadsIt(const std::string& word) {
  std::string command = "printf '[%s]' " + word;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return "popen failed";
  std::string out;
  char buf[256];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}

TEST(ShellWord, TheShellReadsBackOneWordOfThePath) {
  const std::string paths[] = {
      "/srv/bbs/TG/CONFIG.TG",  // left as it is
      "/srv/my board/VORNEDAL.MSG",
      "/srv/it's/a \"quote\"",
      "/srv/$HOME/`id`/$(id)",
      "/srv/back\\slash\\",
      "/srv/new\nline",
      "/srv/*?[a]~!#&;|<>(){}",
      "",
  };
  for (const std::string& path : paths) {
    std::string word = ShellWord(path);
    EXPECT_EQ(AsTheShellReadsIt(word), "[" + path + "]") << word;
  }
  EXPECT_EQ(ShellWord("/srv/bbs/TG/CONFIG.TG"), "/srv/bbs/TG/CONFIG.TG");
}

}  // namespace
