#include "common/link_rule.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/io_error.h"

int FollowLinks(const std::string& start, std::string* target, LinkStop* stop) {
  std::string path = start;
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat link;
    if (lstat(path.c_str(), &link) != 0) {
      if (errno != ENOENT) return DosErrorFromErrno(errno);
      target->clear();
      return 0;
    }
    if (!S_ISLNK(link.st_mode)) {
      *target = path;
      return 0;
    }
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    struct stat holder;
    if (stat(folder.c_str(), &holder) != 0) return DosErrorFromErrno(errno);
    std::string to(4096, '\0');
    ssize_t n = readlink(path.c_str(), to.data(), to.size());
    if (n < 0) return DosErrorFromErrno(errno);
    to.resize(n);
    if (!LinkMayBeFollowed(link.st_uid, holder.st_uid, geteuid())) {
      if (stop) *stop = {path, to, folder, link.st_uid};
      return kAccessDenied;
    }
    path = to[0] == '/' || slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
  }
  if (stop) stop->loop = true;
  return kPathNotFound;  // a loop of links, as the system takes one
}
