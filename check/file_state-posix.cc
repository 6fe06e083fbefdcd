#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "check/file_state.h"
#include "check/host_words-posix.h"
#include "check/host_words.h"
#include "common/disk_interface.h"
#include "common/dos_path-posix.h"
#include "common/dos_path.h"
#include "common/io_error.h"
#include "common/plan_facts.h"
#include "common/real_disk-posix.h"

namespace {

std::string Under(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string LinkTarget(DiskInterface& disk, const std::string& path) {
  std::string to;
  return disk.ReadLink(path, &to) ? std::string("?") : to;
}

// A folder's entries, in byte order; none when it cannot be listed.
std::vector<std::string> Entries(DiskInterface& disk, const std::string& folder) {
  std::vector<std::string> names;
  disk.ListFolder(folder, &names);
  return names;
}

// The entry the lookup takes for part: the exact name, else the first in
// byte order that matches in another letter case; "" for none.
std::string EntryFor(DiskInterface& disk, const std::string& folder, const std::string& part) {
  std::vector<std::string> names = Entries(disk, folder);
  if (std::find(names.begin(), names.end(), part) != names.end()) return part;
  for (const std::string& n : names)
    if (DosNamesMatch(n, part)) return n;
  return "";
}

bool IsFolder(DiskInterface& disk, const std::string& path) {
  HostEntry e;
  return disk.LookAt(path, &e) == 0 && e.type == FileStat::kFolder;
}

// A folder entry that is the start of part: the trace of a directory stored
// without its trailing backslash ("C:\TG" + "CONFIG.TG").
std::string FolderRunTogether(DiskInterface& disk, const std::string& folder,
                              const std::string& part) {
  std::string found;
  for (const std::string& n : Entries(disk, folder))
    if (n.size() < part.size() && DosNamesMatch(n, part.substr(0, n.size())) &&
        IsFolder(disk, Under(folder, n)))
      found = n;
  return found;
}

// What a folder holds, the names nearest to part first, a few of them.
std::string Holding(DiskInterface& disk, const std::string& folder, const std::string& part) {
  std::vector<std::string> names = Entries(disk, folder);
  if (names.empty()) return "it is empty";
  auto nearness = [&](const std::string& n) {
    size_t same = 0;
    while (same < n.size() && same < part.size() &&
           DosNamesMatch(n.substr(same, 1), part.substr(same, 1)))
      ++same;
    return same;
  };
  std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    return nearness(a) > nearness(b);
  });
  constexpr size_t kShown = 8;
  std::string list;
  for (size_t i = 0; i < names.size() && i < kShown; ++i)
    list += (i ? ", " : "") + names[i] + (IsFolder(disk, Under(folder, names[i])) ? "/" : "");
  if (names.size() > kShown) list += " and " + std::to_string(names.size() - kShown) + " more";
  return "it holds " + list;
}

// "to fix it, as USER: " for a change of an entry in folder: by the user
// running this where the folder lets it, else by root.
std::string FixInFolder(DiskInterface& disk, const std::string& folder) {
  bool mine = disk.Permits(folder, "wx") == 0;
  return "to fix it, as " + (mine ? UserName(geteuid()) : std::string("root")) + ": ";
}

// A drive link that leads one level too deep or too high: where it leads,
// what is there, and the folder beside or below that holds the missing part.
void WrongDriveFolder(DiskInterface& disk, const std::string& drive, const std::string& missingPart,
                      std::vector<std::string>* why) {
  HostEntry l;
  if (disk.LookAt(drive, &l) != 0 || !l.link) return;
  std::string leads = AbsolutePath(disk, drive + "/.");
  why->push_back(drive + " leads to the host folder " + leads + "; " +
                 Holding(disk, drive, missingPart));
  std::string right;
  std::string up = std::filesystem::path(leads).parent_path().string();
  if (up != leads && !EntryFor(disk, up, missingPart).empty()) {
    right = up;
    why->push_back(missingPart + " is one level up, in " + up + ": " + drive +
                   " leads one level too deep");
  } else {
    for (const std::string& n : Entries(disk, leads)) {
      std::string down = Under(leads, n);
      if (IsFolder(disk, down) && !EntryFor(disk, down, missingPart).empty()) {
        right = down;
        why->push_back(missingPart + " is one level down, in " + down + ": " + drive +
                       " leads one level too high");
        break;
      }
    }
  }
  if (!right.empty())
    why->push_back("point " + drive + " there; " + FixInFolder(disk, "") + "ln -sfn " +
                   ShellWord(right) + " " + ShellWord(AbsolutePath(disk, drive)));
}

// Where the lookup took an entry by its exact name that leads nowhere while
// another of the same name in other letter case leads on to the missing part.
void StaleTwin(DiskInterface& disk, const std::string& missingPart, const std::string& lookedIn,
               std::vector<std::string>* why) {
  std::vector<std::string> parts;
  for (const auto& p : std::filesystem::path(lookedIn)) parts.push_back(p.string());
  std::string folder;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string taken = parts[i];
    if (i > 0 || taken != "/") {
      for (const std::string& twin : Entries(disk, folder)) {
        if (twin == taken || !DosNamesMatch(twin, taken)) continue;
        // Follow the rest of the path from the twin as the lookup would.
        std::string at = Under(folder, twin);
        for (size_t k = i + 1; k < parts.size() && !at.empty(); ++k) {
          std::string e = EntryFor(disk, at, parts[k]);
          at = e.empty() ? "" : Under(at, e);
        }
        if (at.empty() || EntryFor(disk, at, missingPart).empty()) continue;
        std::string stale = AbsolutePath(disk, Under(folder, taken));
        why->push_back(Under(folder, taken) +
                       " is taken, for the exact match wins, as on DOSBox's "
                       "mount; " +
                       Under(folder, twin) +
                       ", the same name in other letter case, "
                       "leads on to " +
                       missingPart);
        why->push_back("rename the stale one; " + FixInFolder(disk, folder) + "mv " +
                       ShellWord(stale) + " " + ShellWord(stale + ".old"));
        return;
      }
    }
    folder = i == 0 && taken == "/" ? "/" : Under(folder, taken);
  }
}

}  // namespace

std::vector<std::string> WhyMissing(DiskInterface& disk, const std::string& missingPart,
                                    const std::string& lookedIn) {
  std::vector<std::string> why;
  if (lookedIn.empty() && missingPart.size() == 2 && missingPart[1] == ':') {
    why.push_back("there is no entry " + missingPart + " beside VORNEDAL.CFG in " +
                  ShownFolder("") + ": the drive is a link to the folder the emulator uses as " +
                  missingPart);
    why.push_back("make it: ln -s /path/of/the/drive " +
                  ShellWord(AbsolutePath(disk, missingPart)));
    return why;
  }
  // Walk the folder's parts: a link to nothing or a file on the way.
  std::string prefix = !lookedIn.empty() && lookedIn[0] == '/' ? "/" : "";
  size_t pos = prefix.size();
  while (pos < lookedIn.size()) {
    size_t slash = lookedIn.find('/', pos);
    if (slash == std::string::npos) slash = lookedIn.size();
    prefix = Under(prefix, lookedIn.substr(pos, slash - pos));
    pos = slash + 1;
    HostEntry e;
    if (disk.LookAt(prefix, &e) != 0) break;
    if (e.leadsNowhere) {
      why.push_back(prefix + " is a link to " + LinkTarget(disk, prefix) + ", which is not there");
      why.push_back("point it at the folder: ln -sfn /path/of/the/folder " +
                    ShellWord(AbsolutePath(disk, prefix)));
      return why;
    }
    if (e.type != FileStat::kFolder) {
      why.push_back(prefix + " is a file, not a folder");
      return why;
    }
  }
  if (disk.Permits(lookedIn, "rx") != 0) {
    why.push_back("the folder " + ShownFolder(lookedIn) + " cannot be searched by " +
                  UserName(geteuid()) + " (it needs r and x; " + OwnerWords(disk, lookedIn) + ")");
    for (const std::string& fix : AccessFix(disk, lookedIn, "rx")) why.push_back(fix);
    return why;
  }
  why.push_back("no entry " + missingPart + ", in any letter case, in " + ShownFolder(lookedIn));
  if (lookedIn.size() == 2 && lookedIn[1] == ':') WrongDriveFolder(disk, lookedIn, missingPart, &why);
  StaleTwin(disk, missingPart, lookedIn, &why);
  if (std::string run = FolderRunTogether(disk, lookedIn, missingPart); !run.empty())
    why.push_back(Under(ShownFolder(lookedIn), run) +
                  " is a folder: a directory in the settings may lack its trailing backslash");
  return why;
}

HostPlace PlaceOf(DiskInterface& disk, const std::string& dosName, bool) {
  HostPlace p;
  ResolvedPath r = disk.Locate(dosName);
  p.host = r.wouldBe.empty() ? r.host : r.wouldBe;
  p.missingPart = r.missingPart;
  p.lookedIn = r.lookedIn;
  p.unlisted = r.error == kAccessDenied;
  if (!p.host.empty()) {
    std::string real = disk.RealPath(p.host);
    if (!real.empty() && real != p.host &&
        std::filesystem::absolute(p.host).lexically_normal().string() != real)
      p.realHost = real;
  }
  // Run as root, the run walks to the file and refuses others' links; any
  // run refuses a device but /dev/null, and a socket.
  PlanFacts w;
  ReplacePlan::Stop stop = geteuid() == 0 ? disk.WalkTo(dosName, &w) : ReplacePlan::kNone;
  HostEntry st;
  if (stop == ReplacePlan::kLinkRefused) {
    p.refused = {w.link + " is a link to " + w.pointsTo + " made by " + UserName(w.linkOwner) +
                     ": a run as root follows a link on the way to a file only when it belongs "
                     "to root, so that no one else's link makes it read another file; the run "
                     "counts it as missing",
                 "remove the link, or make it again as root"};
  } else if (!p.host.empty() && disk.LookAt(p.host, &st) == 0 && st.noInput) {
    p.refused = {(p.realHost.empty() ? p.host : p.realHost) + " is " + KindOf(st.type) +
                 ", not a file: the run reads no device but /dev/null, and no socket, and counts "
                 "it as missing"};
  }
  return p;
}

std::vector<std::string> UnlistedHints(DiskInterface& disk, const HostPlace& p) {
  std::vector<std::string> hints = {"the folder " + ShownFolder(p.lookedIn) +
                                    " cannot be listed by " + UserName(geteuid()) + " (" +
                                    OwnerWords(disk, p.lookedIn) + "), so " + p.missingPart +
                                    " cannot be looked up in another letter case; the run counts "
                                    "it as missing"};
  // Listed to find the name, searched to reach it.
  for (const std::string& fix : AccessFix(disk, p.lookedIn, "rx")) hints.push_back(fix);
  if (disk.Permits(p.lookedIn, "x") == 0)
    hints.push_back("or store the name in the letter case it has on disk");
  return hints;
}

std::vector<std::string> NoAccessHints(DiskInterface& disk, const HostPlace& p, bool readOnly) {
  if (!p.refused.empty()) return p.refused;
  std::vector<std::string> hints = {std::string("there, but it cannot be opened for ") +
                                    (readOnly ? "reading" : "reading and writing") + " by " +
                                    UserName(geteuid()) + " (" + OwnerWords(disk, p.host) +
                                    "); the run counts it as missing"};
  for (const std::string& fix : AccessFix(disk, p.host, readOnly ? "r" : "rw"))
    hints.push_back(fix);
  return hints;
}

std::string WriteProtectedHint() {
  return "on a read-only file system; the run opens it for reading and writing and counts it as "
         "missing: mount it read-write";
}
