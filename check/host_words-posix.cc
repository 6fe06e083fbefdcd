#include <grp.h>
#include <pwd.h>

#include "check/host_words.h"
#include "check/host_words-posix.h"

std::string ShellWord(const std::string& s) {
  bool plain = !s.empty();
  for (unsigned char c : s)
    plain &= std::isalnum(c) || std::string_view("/._-+:,@%").find(c) != std::string_view::npos;
  if (plain) return s;
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string UserName(unsigned uid) {
  if (passwd* p = getpwuid(uid)) return p->pw_name;
  return std::to_string(uid);
}

std::string GroupName(unsigned gid) {
  if (group* g = getgrgid(gid)) return g->gr_name;
  return std::to_string(gid);
}

std::vector<std::string> DriveMappings(const std::vector<std::string>&) { return {}; }
