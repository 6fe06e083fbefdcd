// Windows host paths as the system sees them. Windows only.
#pragma once

#include <string>

// The absolute form of a path (the path itself when Windows cannot say).
std::string FullPath(const std::string& path);

// Where a path ends through junctions and links, as an absolute path; ""
// when it leads nowhere.
std::string LinkTarget(const std::string& path);
