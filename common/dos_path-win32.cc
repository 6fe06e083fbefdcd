// DOS names on a Windows host: backslashes and the case-blind file system
// are native, so a name is used nearly as it is. A drive letter means the
// host's drive, unless a folder (or a link or junction to one) named
// "drive-C" stands in the current directory: then "C:\TG\CONFIG.TG" is
// "drive-C\TG\CONFIG.TG". A DOS device name anywhere in the path (CON, NUL,
// COM1, ...) is refused as access denied, so no file operation reaches a device.
#include <windows.h>

#include <array>
#include <string>

#include "common/cp437.h"
#include "common/dos_path.h"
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

}  // namespace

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
    std::string folder = DriveFolderName(path[0]);
    DWORD attrs = GetFileAttributesW(WideFromUtf8(folder).c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY)) {
      std::string rest = path.substr(2);
      path = folder + (rest.empty() || IsSeparator(rest[0]) ? "" : "\\") + rest;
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
