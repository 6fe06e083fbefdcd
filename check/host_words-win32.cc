#include <windows.h>

#include <cctype>
#include <set>
#include <string_view>

#include "check/final_path-win32.h"
#include "check/host_words.h"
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

std::string LinkTarget(const std::string& path) {
  HANDLE h = CreateFileW(WideFromUtf8(path).c_str(), 0,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "";
  wchar_t buf[MAX_PATH * 4];
  DWORD n = GetFinalPathNameByHandleW(h, buf, MAX_PATH * 4, FILE_NAME_NORMALIZED);
  CloseHandle(h);
  if (n == 0 || n >= MAX_PATH * 4) return "";
  std::wstring final(buf, n);
  if (final.rfind(L"\\\\?\\UNC\\", 0) == 0)
    final = L"\\\\" + final.substr(8);
  else if (final.rfind(L"\\\\?\\", 0) == 0)
    final = final.substr(4);
  return Utf8FromWide(final);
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

std::vector<std::string> DriveMappings(const std::vector<std::string>& dosNames) {
  std::set<char> drives;
  for (const std::string& n : dosNames)
    if (n.size() >= 2 && n[1] == ':' && std::isalpha(static_cast<unsigned char>(n[0])))
      drives.insert(static_cast<char>(std::toupper(static_cast<unsigned char>(n[0]))));
  std::vector<std::string> lines;
  for (char d : drives) {
    std::string letter = std::string(1, d) + ":";
    std::string folder = DriveFolderName(d);
    DriveFolder drive = LookAtDriveFolder(d);
    if (drive.kind == DriveFolder::kFolder) {
      std::string full = FullPath(folder), target = LinkTarget(folder);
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
    DWORD attrs = GetFileAttributesW(WideFromUtf8(folder).c_str());
    std::string here = FullPath(".");
    lines.push_back(letter + " is this PC's own drive: there is no folder " + folder +
                    " beside VORNEDAL.CFG in " + here +
                    (attrs == INVALID_FILE_ATTRIBUTES ? "" : " (" + folder + " is a file)"));
    lines.push_back("  for the emulator's drive " + letter +
                    ", make that folder a junction to the folder it uses as " + letter +
                    ", e.g. mklink /J " + folder + " D:\\dosbox\\" +
                    static_cast<char>(std::tolower(static_cast<unsigned char>(d))));
  }
  return lines;
}
