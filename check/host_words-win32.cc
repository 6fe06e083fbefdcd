#include <windows.h>

#include <cctype>
#include <set>
#include <string_view>

#include "check/final_path-win32.h"
#include "check/host_words.h"
#include "common/disk_interface.h"
#include "common/dos_path.h"
#include "common/drive_folder-win32.h"
#include "common/win32_text.h"

std::string FullPath(const std::string& path) {
  std::wstring wide = WideFromUtf8(path);
  DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  n = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
  full.resize(n);
  return Utf8FromWide(full);
}

DriveFolder DriveFolderOn(DiskInterface& disk, char drive) {
  DriveFolder d;
  std::string folder = DriveFolderName(drive);
  ResolvedPath r = disk.Locate(std::string(1, drive) + ":");
  if (r.host.rfind(folder, 0) != 0) return d;
  HostEntry e;
  // Wine hides a link that leads nowhere from every look.
  d.link = disk.LookAt(folder, &e) != 0 || e.link;
  if (!r.error) {
    d.kind = DriveFolder::kFolder;
    return d;
  }
  d.kind = DriveFolder::kBroken;
  if (d.link) disk.ReadLink(folder, &d.target);
  return d;
}

std::string ShellWord(const std::string& s) {
  bool plain = !s.empty();
  for (unsigned char c : s)
    plain &= std::isalnum(c) || std::string_view("\\/._-+:,@").find(c) != std::string_view::npos;
  // A Windows name holds no double quote.
  return plain ? s : "\"" + s + "\"";
}

std::string BrokenDriveFolderWords(const DriveFolder& drive, const std::string& folder) {
  if (!drive.link) return folder + " beside VORNEDAL.CFG, a file, not a folder";
  return folder + " beside VORNEDAL.CFG, a link or junction to " +
         (drive.target.empty() ? std::string("a folder") : drive.target) + ", which is not there";
}

std::vector<std::string> DriveMappings(DiskInterface& disk,
                                       const std::vector<std::string>& dosNames) {
  std::set<char> drives;
  for (const std::string& n : dosNames)
    if (n.size() >= 2 && n[1] == ':' && std::isalpha(static_cast<unsigned char>(n[0])))
      drives.insert(static_cast<char>(std::toupper(static_cast<unsigned char>(n[0]))));
  std::vector<std::string> lines;
  for (char d : drives) {
    std::string letter = std::string(1, d) + ":";
    std::string folder = DriveFolderName(d);
    DriveFolder drive = DriveFolderOn(disk, d);
    if (drive.kind == DriveFolder::kFolder) {
      std::string full = FullPath(folder), target = disk.RealPath(folder);
      std::string line = letter + " is the folder " + folder + " beside VORNEDAL.CFG: " + full;
      if (drive.link) line += ", a link or junction to " + target;
      lines.push_back(line);
      continue;
    }
    if (drive.kind == DriveFolder::kBroken) {
      lines.push_back(letter + " is " + BrokenDriveFolderWords(drive, folder) +
                      ": every name on " + letter + " is missing, and the run stops as for a "
                      "missing path");
      lines.push_back("  point it at the emulator's folder of drive " + letter.substr(0, 1) + ": rmdir " + folder +
                      " & mklink /J " + folder + " D:\\dosbox\\" +
                      static_cast<char>(std::tolower(static_cast<unsigned char>(d))));
      continue;
    }
    HostEntry entry;
    bool taken = disk.LookAt(folder, &entry) == 0;
    std::string here = FullPath(".");
    lines.push_back(letter + " is this PC's own drive: there is no folder " + folder +
                    " beside VORNEDAL.CFG in " + here +
                    (taken ? " (" + folder + " is a file)" : ""));
    lines.push_back("  for the emulator's drive " + letter +
                    ", make that folder a junction to the folder it uses as " + letter +
                    ", e.g. mklink /J " + folder + " D:\\dosbox\\" +
                    static_cast<char>(std::tolower(static_cast<unsigned char>(d))));
  }
  return lines;
}
