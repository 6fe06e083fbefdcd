#include <windows.h>

#include <filesystem>

#include "check/file_state.h"
#include "check/final_path-win32.h"
#include "check/host_words.h"
#include "check/missing_part-win32.h"
#include "board/watching_disk.h"
#include "common/disk_interface.h"
#include "common/dos_path.h"
#include "common/drive_folder-win32.h"
#include "common/io_error.h"
#include "common/win32_text.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string Under(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return IsSeparator(folder.back()) || (folder.size() == 2 && folder[1] == ':') ? folder + name
                                                                                : folder + "\\" + name;
}

bool IsFolder(DiskInterface& disk, const std::string& path) {
  HostEntry e;
  return disk.LookAt(path, &e) == 0 && e.type == FileStat::kFolder;
}

// Where a path ends up after junctions and links, when that is elsewhere.
std::string FinalPath(DiskInterface& disk, const std::string& path) {
  std::string final = disk.RealPath(path);
  if (final.empty()) return "";
  std::wstring full = WideFromUtf8(FullPath(path)), to = WideFromUtf8(final);
  if (CompareStringOrdinal(full.c_str(), static_cast<int>(full.size()), to.c_str(),
                           static_cast<int>(to.size()), TRUE) == CSTR_EQUAL)
    return "";
  return final;
}

}  // namespace

MissingPart FindMissingPart(DiskInterface& disk, const std::string& host) {
  MissingPart m;
  size_t pos = 0;
  std::string prefix;
  if (host.size() >= 2 && host[1] == ':') {
    pos = host.size() >= 3 && IsSeparator(host[2]) ? 3 : 2;
  } else if (host.size() >= 2 && IsSeparator(host[0]) && IsSeparator(host[1])) {
    // \\server\share\ is the root of a network path.
    size_t share = host.find_first_of("\\/", 2);
    size_t end = share == std::string::npos ? std::string::npos : host.find_first_of("\\/", share + 1);
    pos = end == std::string::npos ? host.size() : end + 1;
  } else if (!host.empty() && IsSeparator(host[0])) {
    pos = 1;
  }
  prefix = host.substr(0, pos);
  while (pos < host.size()) {
    size_t end = host.find_first_of("\\/", pos);
    if (end == std::string::npos) end = host.size();
    std::string part = host.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty()) continue;
    std::string next = Under(prefix, part);
    HostEntry e;
    if (disk.LookAt(next, &e) != 0) {
      m.part = part;
      m.lookedIn = prefix;
      return m;
    }
    prefix = next;
  }
  return m;
}

std::vector<std::string> WhyMissing(DiskInterface& disk, const std::string& missingPart,
                                    const std::string& lookedIn) {
  std::vector<std::string> why;
  std::string folder = ShownFolder(lookedIn);
  if (lookedIn.empty() && missingPart.size() == 7 && missingPart == DriveFolderName(missingPart[6])) {
    DriveFolder drive = DriveFolderOn(disk, missingPart[6]);
    if (drive.kind == DriveFolder::kBroken) {
      why.push_back(missingPart.substr(6) + ": is " + BrokenDriveFolderWords(drive, missingPart) +
                    ", so nothing on " + missingPart.substr(6) + ": can be reached (see the drives above)");
      return why;
    }
  }
  if (lookedIn.size() >= 2 && lookedIn[1] == ':' && !IsFolder(disk, DriveFolderName(lookedIn[0]))) {
    why.push_back(lookedIn.substr(0, 2) + " is this PC's own drive, for want of a folder " +
                  DriveFolderName(lookedIn[0]) + " beside VORNEDAL.CFG (see the drives above)");
  }
  HostEntry at;
  bool there = disk.LookAt(lookedIn, &at) == 0;
  if (!lookedIn.empty() && there && !at.leadsNowhere && at.type != FileStat::kFolder) {
    why.push_back(lookedIn + " is a file, not a folder");
    return why;
  }
  if (there && at.link && at.leadsNowhere) {
    why.push_back(lookedIn + " is a link or junction to a folder that is not there");
    why.push_back("point it at the folder: rmdir " + ShellWord(lookedIn) + " & mklink /J " +
                  ShellWord(lookedIn) + " D:\\path\\of\\the\\folder");
    return why;
  }
  HostEntry entry;
  if (disk.LookAt(Under(lookedIn, missingPart), &entry) == kAccessDenied) {
    why.push_back("the folder " + folder + " cannot be looked into by you: give yourself access, " +
                  "icacls " + ShellWord(folder) + " /grant %USERNAME%:RX");
    return why;
  }
  why.push_back("no entry " + missingPart + " in " + folder);
  // A directory stored without its trailing backslash ("C:\TG" + "CONFIG.TG").
  for (size_t n = missingPart.size() - (missingPart.empty() ? 0 : 1); n > 0; --n) {
    std::string run = Under(lookedIn, missingPart.substr(0, n));
    if (IsFolder(disk, run)) {
      why.push_back(Under(folder, missingPart.substr(0, n)) +
                    " is a folder: a directory in the settings may lack its trailing backslash");
      break;
    }
  }
  return why;
}

HostPlace PlaceOf(DiskInterface& disk, const std::string& dosName, bool there) {
  HostPlace p;
  ResolvedPath r = disk.Locate(dosName);
  p.host = r.host;
  p.device = r.error == kAccessDenied;
  if (there) {
    p.realHost = FinalPath(disk, p.host);
  } else if (!p.device) {
    MissingPart m = FindMissingPart(disk, p.host);
    p.missingPart = m.part;
    p.lookedIn = m.lookedIn;
  }
  return p;
}

// A folder on the way that cannot be listed stops the open itself here.
std::vector<std::string> UnlistedHints(DiskInterface&, const HostPlace&) { return {}; }

std::vector<std::string> NoAccessHints(DiskInterface& disk, const HostPlace& p, bool readOnly) {
  std::string how = readOnly ? "reading" : "reading and writing";
  if (disk.Permits(p.host, readOnly ? "r" : "rw") == kSharingViolation)
    return {"there, but another program holds it open and shares it not for " + how +
                "; the run counts it as missing",
            "run vornedal when that program has closed it"};
  HostEntry e;
  if (!readOnly && disk.LookAt(p.host, &e) == 0 && e.readOnly)
    return {
        "there, but read-only (its read-only attribute is set); the run opens it for reading "
        "and writing and counts it as missing",
        "clear the attribute: attrib -R " + ShellWord(p.host)};
  return {"there, but it cannot be opened for " + how +
              " by you (its permissions); the run counts it as missing",
          "give yourself access: icacls " + ShellWord(p.host) +
              " /grant %USERNAME%:" + (readOnly ? "R" : "M")};
}

std::string WriteProtectedHint() {
  return "on a write-protected disk; the run opens it for reading and writing and counts it as "
         "missing: make the disk writable";
}
