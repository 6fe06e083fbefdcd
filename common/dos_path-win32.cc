// DOS names on a Windows host: backslashes and the case-blind file system
// are native, so a name is used nearly as it is. A drive letter means the
// host's drive, unless a folder (or a link or junction to one) named
// "drive-C" stands in the current directory: then "C:\TG\CONFIG.TG" is
// "drive-C\TG\CONFIG.TG"; such an entry that leads nowhere (a dangling
// link, a file) makes every name on that drive a missing path, never the
// host's drive. A DOS device name anywhere in the path (CON, NUL,
// COM1, ...) is refused as access denied, so no file operation reaches a device.
#include <windows.h>
#include <winioctl.h>

#include <array>
#include <string>

#include "common/cp437.h"
#include "common/dos_path.h"
#include "common/drive_folder-win32.h"
#include "common/io_error.h"
#include "common/win32_text.h"

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9 (also with superscript
// digits), CONIN$ and CONOUT$: with or without an extension, and with
// trailing blanks, Windows opens the device.
bool IsDeviceName(std::string_view component) {
  std::string base(component.substr(0, component.find('.')));
  while (!base.empty() && (base.back() == ' ')) base.pop_back();
  for (char& c : base) c = Upper(c);
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  if (base == "CONIN$" || base == "CONOUT$") return true;
  if (base.size() >= 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0)) {
    std::string_view digit(base.data() + 3, base.size() - 3);
    if (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') return true;
    for (const char* sup : {"\xc2\xb9", "\xc2\xb2", "\xc2\xb3"})
      if (digit == sup) return true;
  }
  return false;
}

bool NamesADevice(const std::string& path) {
  // The device namespaces, \\.\ and \\?\, are no DOS names either.
  if (path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) &&
      (path[2] == '.' || path[2] == '?') && IsSeparator(path[3]))
    return true;
  size_t pos = path.size() >= 2 && path[1] == ':' ? 2 : 0;
  while (pos <= path.size()) {
    size_t end = path.find_first_of("\\/", pos);
    if (end == std::string::npos) end = path.size();
    if (end > pos && IsDeviceName(std::string_view(path).substr(pos, end - pos))) return true;
    pos = end + 1;
  }
  return false;
}

bool IsWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Wine hides a link that leads nowhere from every query; only making a file
// of that name shows that the name is taken. The probe is deleted as it closes.
bool HiddenEntryUnderWine(const std::wstring& name) {
  if (!IsWine()) return false;
  HANDLE h = CreateFileW(name.c_str(), GENERIC_READ | DELETE, 0, nullptr, CREATE_NEW,
                         FILE_FLAG_DELETE_ON_CLOSE | FILE_ATTRIBUTE_TEMPORARY, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return false;
  }
  // Another program's probe of the moment is a file that can be seen.
  return GetLastError() == ERROR_FILE_EXISTS &&
         GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES;
}

}  // namespace

std::string StoredLinkTarget(const std::wstring& name) {
  HANDLE h = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "";
  // The layout of a reparse point's data for junctions and symbolic links.
  struct Reparse {
    DWORD tag;
    WORD dataLength, reserved;
    WORD substituteOffset, substituteLength, printOffset, printLength;
  };
  alignas(8) unsigned char buf[16 * 1024];
  DWORD got = 0;
  BOOL ok = DeviceIoControl(h, FSCTL_GET_REPARSE_POINT, nullptr, 0, buf, sizeof buf, &got, nullptr);
  CloseHandle(h);
  if (!ok || got < sizeof(Reparse)) return "";
  const Reparse* r = reinterpret_cast<const Reparse*>(buf);
  size_t paths = sizeof(Reparse);
  if (r->tag == IO_REPARSE_TAG_SYMLINK) paths += sizeof(DWORD);  // its flags
  else if (r->tag != IO_REPARSE_TAG_MOUNT_POINT) return "";
  bool print = r->printLength > 0;
  size_t at = paths + (print ? r->printOffset : r->substituteOffset);
  size_t len = print ? r->printLength : r->substituteLength;
  if (at + len > got) return "";
  std::wstring target(reinterpret_cast<const wchar_t*>(buf + at), len / sizeof(wchar_t));
  if (target.rfind(L"\\??\\", 0) == 0) target.erase(0, 4);
  return Utf8FromWide(target);
}


DriveFolder LookAtDriveFolder(char drive) {
  DriveFolder d;
  std::wstring name = WideFromUtf8(DriveFolderName(drive));
  DWORD attrs = GetFileAttributesW(name.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES) {
    if (GetLastError() == ERROR_FILE_NOT_FOUND && HiddenEntryUnderWine(name)) {
      d.kind = DriveFolder::kBroken;
      d.link = true;
    }
    return d;
  }
  d.link = attrs & FILE_ATTRIBUTE_REPARSE_POINT;
  d.kind = DriveFolder::kBroken;
  if (attrs & FILE_ATTRIBUTE_DIRECTORY) {
    // A junction or link is followed only when its target is there.
    HANDLE h = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      d.kind = DriveFolder::kFolder;
      return d;
    }
  }
  if (d.link) d.target = StoredLinkTarget(name);
  return d;
}

std::string DriveFolderName(char drive) { return std::string("drive-") + Upper(drive); }

ResolvedPath ResolveDosPath(std::string_view name, bool /*knownMissing*/) {
  ResolvedPath r;
  // The programs' names are CP437 bytes; the host's are Unicode.
  std::string path;
  for (unsigned char c : name) path += c < 128 ? std::string(1, static_cast<char>(c)) : Cp437Glyph(c);
  if (NamesADevice(path)) {
    r.error = kAccessDenied;
    r.host = path;
    return r;
  }
  if (path.size() >= 2 && path[1] == ':' && Upper(path[0]) >= 'A' && Upper(path[0]) <= 'Z') {
    DriveFolder drive = LookAtDriveFolder(path[0]);
    if (drive.kind != DriveFolder::kAbsent) {
      std::string rest = path.substr(2);
      path = DriveFolderName(path[0]) + (rest.empty() || IsSeparator(rest[0]) ? "" : "\\") + rest;
    }
    if (drive.kind == DriveFolder::kBroken) {
      r.error = kPathNotFound;
      r.host = path;
      return r;
    }
  }
  r.host = path;
  if (path.empty()) return r;
  DWORD attrs = GetFileAttributesW(WideFromUtf8(path).c_str());
  if (attrs != INVALID_FILE_ATTRIBUTES) {
    r.exists = true;
    return r;
  }
  DWORD err = GetLastError();
  if (err == ERROR_FILE_NOT_FOUND) {
    // A name ending in a separator names a directory that is not there.
    if (IsSeparator(path.back())) r.error = kPathNotFound;
  } else if (err == ERROR_PATH_NOT_FOUND || err == ERROR_INVALID_NAME ||
             err == ERROR_BAD_PATHNAME || err == ERROR_INVALID_DRIVE || err == ERROR_BAD_NETPATH ||
             err == ERROR_DIRECTORY) {
    r.error = kPathNotFound;
  }
  return r;
}
