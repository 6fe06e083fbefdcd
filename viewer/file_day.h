// The local day a file was last written, from the host's own file times.
#pragma once

#include <string>

struct FileDay {
  int year, month, day;
};

// False when the file's time cannot be read.
bool LastWrittenDay(const std::string& hostPath, FileDay* day);
