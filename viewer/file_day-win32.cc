// The file's FILETIME, which reaches from 1601 to far past 2106, so a file
// dated before 1970 or after 2106 keeps its own day, as on Linux; the C
// runtime's time_t conversions refuse such dates.
#include <windows.h>

#include "common/win32_text.h"
#include "viewer/file_day.h"

bool LastWrittenDay(const std::string& hostPath, FileDay* day) {
  WIN32_FILE_ATTRIBUTE_DATA a;
  if (!GetFileAttributesExW(WideFromUtf8(hostPath).c_str(), GetFileExInfoStandard, &a)) return false;
  SYSTEMTIME utc, local;
  if (!FileTimeToSystemTime(&a.ftLastWriteTime, &utc) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
    return false;
  *day = {local.wYear, local.wMonth, local.wDay};
  return true;
}
