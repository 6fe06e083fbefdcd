#include <sys/stat.h>
#include <time.h>

#include "viewer/file_day.h"

bool LastWrittenDay(const std::string& hostPath, FileDay* day) {
  struct stat st;
  if (stat(hostPath.c_str(), &st) != 0) return false;
  struct tm local;
  if (!localtime_r(&st.st_mtime, &local)) return false;
  *day = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  return true;
}
