#include "viewer/export_date.h"

#include <ctime>

#include "common/dos_path.h"
#include "viewer/file_day.h"
#include "viewer/sauce_record.h"

std::string ExportDate(const std::string& file) {
  FileDay day;
  if (file != "-" && LastWrittenDay(ResolveDosPath(file).host, &day))
    return SauceDate(day.year, day.month, day.day);
  std::time_t now = std::time(nullptr);
  std::tm* local = std::localtime(&now);
  if (!local) return "        ";  // blank, as an unknown date is written
  return SauceDate(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday);
}
