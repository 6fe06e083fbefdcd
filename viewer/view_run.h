// One run of vornedal-view after its command line: read the bulletin, make
// the view asked for, write it. Every file goes through the disk given, so
// the whole run can be tried on a MemoryDisk.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "viewer/view_options.h"

class DiskInterface;

// The tallest picture drawn: rows of 16 pixels (a bulletin has 22 lines).
constexpr int kMaxPictureRows = 1000;

// The exit statuses.
enum ViewStatus { kViewDone = 0, kViewFailed = 1, kViewWrongUsage = 2, kViewTooLarge = 3 };

struct ViewHost {
  DiskInterface& disk;
  // Standard input's bytes, at most limit of them: 0, a DOS code or
  // kTooLarge (read_input.h).
  std::function<int(std::string* out, size_t limit)> readStandardInput;
  int64_t now = 0;  // seconds since 1970 UTC: standard input's date
};

struct ViewResult {
  int status = kViewDone;
  std::string out;  // for standard output
  std::string err;  // for standard error, whole lines
};

ViewResult RunView(const ViewHost& host, const ViewOptions& options);
