// The date an export carries in its SAUCE record.
#pragma once

#include <string>

// CCYYMMDD in local time: the day the bulletin file was last written, so
// that the same bulletin always gives the same export; today for standard
// input ("-") or a file whose time cannot be read.
std::string ExportDate(const std::string& file);
