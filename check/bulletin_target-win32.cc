#include <windows.h>

#include "check/bulletin_target.h"
#include "check/file_state.h"
#include "check/host_words.h"
#include "check/missing_part-win32.h"
#include "common/dos_path.h"
#include "common/io_error.h"
#include "common/win32_error.h"
#include "common/win32_text.h"

namespace {

std::string FolderOf(const std::string& host) {
  size_t cut = host.find_last_of("\\/");
  if (cut == std::string::npos) return host.size() >= 2 && host[1] == ':' ? host.substr(0, 2) : "";
  if (cut == 0 || (cut == 2 && host[1] == ':')) return host.substr(0, cut + 1);
  return host.substr(0, cut);
}

}  // namespace

// The tests of the run's replacement, in its order, without its temporary
// file: whether a new file can be made in the folder Windows only tells by
// making one, so that is left unchecked.
BulletinTarget CheckBulletinTarget(DiskInterface&, const std::string& dosName) {
  BulletinTarget b;
  b.dosName = dosName;
  ResolvedPath p = ResolveDosPath(dosName);
  b.host = b.writesTo = p.host;
  if (p.error == kAccessDenied) {
    b.code = p.error;
    b.notes.push_back(
        "the name holds a DOS device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9): "
        "Windows would open the device, so the run refuses it");
    return b;
  }
  if (p.error) {
    b.code = p.error;
    b.notes.push_back("its folder is not there");
    MissingPart m = FindMissingPart(p.host);
    if (!m.part.empty())
      for (const std::string& why : WhyMissing(m.part, m.lookedIn)) b.notes.push_back(why);
    return b;
  }
  std::wstring wide = WideFromUtf8(p.host);
  DWORD attrs = GetFileAttributesW(wide.c_str());
  if (p.exists && attrs != INVALID_FILE_ATTRIBUTES) {
    b.exists = true;
    if (attrs & FILE_ATTRIBUTE_DIRECTORY) {
      b.code = kAccessDenied;
      b.notes.push_back("a folder stands where the bulletin should be: " + p.host);
      return b;
    }
    // Opened for writing and closed again: nothing is written.
    HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      DWORD err = GetLastError();
      b.code = DosErrorFromWin32(err);
      if (attrs & FILE_ATTRIBUTE_READONLY)
        b.notes.push_back("the old bulletin is read-only: attrib -R " + ShellWord(p.host));
      else if (err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION)
        b.notes.push_back("another program holds the old bulletin open: run vornedal when it is done");
      else
        b.notes.push_back("the old bulletin cannot be opened for writing by you: " +
                          DosCodeWords(b.code));
      return b;
    }
    bool disk = GetFileType(h) == FILE_TYPE_DISK;
    CloseHandle(h);
    if (!disk) {
      b.code = kAccessDenied;
      b.notes.push_back("the old bulletin is no disk file");
      return b;
    }
    b.notes.push_back("the old bulletin can be written");
  } else {
    b.notes.push_back("no bulletin there yet; the run creates it");
  }
  std::string folder = FolderOf(p.host), shown = ShownFolder(folder);
  DWORD d = GetFileAttributesW(WideFromUtf8(folder.empty() ? "." : folder).c_str());
  if (d == INVALID_FILE_ATTRIBUTES || !(d & FILE_ATTRIBUTE_DIRECTORY)) {
    b.code = kPathNotFound;
    b.notes.push_back("its folder " + shown + " is not there");
    return b;
  }
  b.notes.push_back("its folder " + shown +
                    " is there; whether a file can be made in it is not checked, as Windows tells "
                    "that only by making one (the new bulletin is written beside the old one, then "
                    "put in its place)");
  return b;
}
