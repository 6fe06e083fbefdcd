// The DOS-path resolver over any name, on a small tree with a drive link,
// names that differ only in case, and links that loop.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "common/disk_interface.h"
#include "common/dos_path.h"
#include "common/io_error.h"
#include "tools/fuzz/fuzz_targets.h"

namespace {

void MakeTree() {
  for (const char* d :
       {"drive", "drive/TG", "drive/TG/DATA", "drive/tg", "drive/TG/Data", "drive/Files"})
    mkdir(d, 0755);
  for (const char* f : {"drive/TG/CONFIG.TG", "drive/TG/DATA/HISTORY.DAT",
                        "drive/TG/DATA/fareas.dat", "drive/Files/GAMES.FB", "drive/Files/games.fb"})
    std::ofstream(f) << "x";
  symlink("drive", "C:");
  symlink("loop", "drive/loop");
  symlink("..", "drive/up");
  symlink("missing", "drive/dangling");
}

bool HasDotComponent(const std::string& host) {
  size_t pos = 0;
  while (pos <= host.size()) {
    size_t end = host.find('/', pos);
    if (end == std::string::npos) end = host.size();
    std::string_view c(host.data() + pos, end - pos);
    if (c == "." || c == "..") return true;
    pos = end + 1;
  }
  return false;
}

}  // namespace

void FuzzDosPath(const uint8_t* data, size_t size) {
  static bool made = false;
  EnterFuzzDir("dos_path");
  if (!made) {
    MakeTree();
    made = true;
  }
  // Only resolved, never opened: a name may lead anywhere on the host.
  std::string name(reinterpret_cast<const char*>(data), size);
  ResolvedPath r = ResolveDosPath(name);
  FuzzCheck(r.error == 0 || r.error == kPathNotFound, "an unexpected resolver error");
  FuzzCheck(!(r.error && r.exists), "a missing path that exists");
  FuzzCheck(r.host.find('\\') == std::string::npos, "a backslash left in the host path");
  // "." and ".." are passed on as given; every other found entry is there.
  struct stat st;
  if (r.exists && !HasDotComponent(r.host))
    FuzzCheck(lstat(r.host.c_str(), &st) == 0, "an existing entry that is not there");
  // The replace's walk over the same name, planned only: every link here is
  // the fuzzer's own, so none is refused, and it reaches no name the lookup
  // cannot.
  ReplacePlan plan = RealDisk().PlanReplace(name);
  FuzzCheck(plan.stop != ReplacePlan::kLinkRefused, "a link of the runner's own refused");
  FuzzCheck(!(plan.code == 0 && r.error != 0), "the walk reaches a name the lookup does not");
  FuzzCheck(plan.code != 0 || !plan.writesTo.empty(), "a plan that writes nowhere");
}

std::vector<std::string> DosPathSeeds() {
  return {"C:\\TG\\CONFIG.TG",
          "c:\\tg\\data\\history.dat",
          "C:\\TG\\DATA\\",
          "C:\\FILES\\GAMES.FB",
          "C:\\LOOP\\LOOP\\X",
          "C:\\UP\\DRIVE\\TG\\",
          "C:\\DANGLING",
          "C:",
          "",
          "\\",
          "TG\\CONFIG.TG",
          "C:\\TG\\CONFIG.TG\\..",
          "C:TG\\DATA\\FAREAS.DAT",
          "VORNEDAL.CFG"};
}
