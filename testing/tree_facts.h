// A tree's state as a test compares it before and after a run.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

// Everything a write could change under root, by path below it, links not
// followed: mode, owner, size, time, a link's target, a file's bytes. The
// entry except is left out, and its folder's times, which its replace moves.
inline std::map<std::string, std::string> TreeFacts(const std::string& root,
                                                    const std::string& except = "") {
  namespace fs = std::filesystem;
  std::string exceptFolder = except.empty() ? "" : fs::path(except).parent_path().string();
  std::map<std::string, std::string> s;
  // A test run as the board's owner cannot look into a folder it made
  // unlistable, before or after.
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied);
       it != fs::recursive_directory_iterator(); ++it) {
    std::string path = it->path().string();
    if (path == except) continue;
    struct stat st;
    lstat(path.c_str(), &st);
    std::string facts = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + " " +
                        std::to_string(st.st_gid) + " " + std::to_string(st.st_size);
    if (path != exceptFolder)
      facts += " " + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    if (S_ISLNK(st.st_mode)) facts += " -> " + fs::read_symlink(path).string();
    if (S_ISREG(st.st_mode)) {
      std::ifstream in(path, std::ios::binary);
      facts += " " + std::string(std::istreambuf_iterator<char>(in), {});
    }
    s[path.substr(root.size())] = facts;
  }
  return s;
}
