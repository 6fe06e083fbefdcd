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

// What the last walk went through on its way to the folder of its last part,
// those folders held open, and the last listing made to find a name by
// case: so that a thousand lists in one folder cost one walk of it and one
// open each. A walk starts from the held folder only when every entry the
// last one went through is still the same (the same folder, the same link,
// still one the rule allows, a name found by case still missing as written)
// and the current folder is too, so it finds what a walk from the start
// would. The kept listing serves while its folder is unchanged; a name it
// does not hold, or one gone since, is looked for in a new listing.
struct WalkTrail {
  struct Hop {
    int at = -1;           // the folder it was looked up in, held below
    std::string name;      // the entry
    std::string notThere;  // a DOS part found by case: the name as written
    dev_t dev = 0;
    ino_t ino = 0;
    bool link = false;
  };
  struct Route {
    bool absolute = false;
    uid_t user = 0;
    dev_t cwdDev = 0;
    ino_t cwdIno = 0;
    std::vector<std::string> parts;  // the DOS parts before the last, as written
    std::vector<HostFd> held;        // each folder left and link followed on the way
    std::vector<Hop> hops;
    HostFd folder;  // the folder of the last part
    struct stat folderSt {};  // its status, as the rule of a run as root judged it
    std::string folderHost, asWritten;
    int links = 0;
    std::vector<std::string> steps;
  };
  struct Listing {
    HostFd folder;  // held, so that no other folder takes its number
    struct stat st {};
    std::vector<std::string> names;  // sorted without regard to case, then in byte order
  };
  Route route;
  Listing listing;
};

// followLast: a link standing for the last part is followed too, to the end
// of its links; where they lead nowhere, the walk ends at the first of them,
// missing, so a new file takes the link's place. With a trail the walk
// starts where the last one ended when it can, and leaves its own there.
// output: the way to a file to be replaced, whose old file is not judged by
// the rule of whom a run as root works for (board_owner.h), as it is never
// opened or followed, only put aside; its folders and links are.
DosWalk WalkDosName(std::string_view name, bool followLast, WalkTrail* trail = nullptr,
                    bool output = false);

// The folder the trail's last walk reached and opened safely, when name is
// an entry of it: the same DOS parts before the last, by the same user. A
// file there is opened in it at once, without its ancestors or the current
// folder looked at again, so a holder of a trail that changes folder starts
// a new one. -1 when there is none; entry: the last part.
int HeldFolderFor(const WalkTrail& trail, std::string_view name, uid_t user, std::string* entry);
