#include "viewer/export_date.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "common/dos_path.h"
#include "viewer/sauce_record.h"

std::string ExportDate(const std::string& file) {
  std::time_t when = std::time(nullptr);
  if (file != "-") {
    std::error_code ec;
    auto written = std::filesystem::last_write_time(ResolveDosPath(file).host, ec);
    if (!ec)
      when = std::chrono::system_clock::to_time_t(
          std::chrono::time_point_cast<std::chrono::system_clock::duration>(
              std::chrono::file_clock::to_sys(written)));
  }
  std::tm* local = std::localtime(&when);
  if (!local) return "        ";  // blank, as an unknown date is written
  return SauceDate(local->tm_year + 1900, local->tm_mon + 1, local->tm_mday);
}
