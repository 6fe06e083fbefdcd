// The walk to a file by its DOS name on a POSIX host, one folder at a time
// from the start of the path: each folder is opened relative to the one
// before it with O_NOFOLLOW, so no part can be swapped for a link once it
// was looked at; each part is taken as written or else found without regard
// to case in the folder just opened (as dos_path.h maps names); a link on
// the way is followed only under LinkMayBeFollowed, judged on the link
// itself, opened without following it.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/disk_interface.h"

// A file descriptor, closed with its holder.
class HostFd {
 public:
  explicit HostFd(int fd = -1) : fd_(fd) {}
  ~HostFd() { Reset(); }
  HostFd(HostFd&& other) noexcept : fd_(other.Release()) {}
  HostFd& operator=(HostFd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  HostFd(const HostFd&) = delete;
  HostFd& operator=(const HostFd&) = delete;
  int Get() const { return fd_; }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd = -1);

 private:
  int fd_;
};

struct DosWalk {
  int code = 0;  // 0, or the DOS code the walk stopped with
  ReplacePlan::Stop stop = ReplacePlan::kNone;
  HostFd folder;           // the folder of the last part, opened as a path only
  std::string folderHost;  // its host path, through the links as they read ("" the current one)
  std::string entry;       // the last part's name in that folder
  bool exists = false;     // the entry is there; st is its own status, links not followed
  struct stat st {};
  bool dangling = false;  // the entry is a link whose links lead nowhere
  std::string host;  // the host path of the name, its links as written
  // The facts of a stop, as ReplacePlan has them.
  std::string missingPart, lookedIn, link, pointsTo;
  uint32_t linkOwner = 0;
  std::vector<std::string> steps;  // each link followed, one line each

  std::string Target() const;  // folderHost and entry joined
};

// followLast: a link standing for the last part is followed too, to the end
// of its links; where they lead nowhere, the walk ends at the first of them,
// missing, so a new file takes the link's place.
DosWalk WalkDosName(std::string_view name, bool followLast);
