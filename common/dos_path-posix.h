// What the POSIX side of the DOS-name lookup (dos_path-posix.cc) offers the
// other POSIX code beside ResolveDosPath.
#pragma once

#include <string>
#include <string_view>

// Whether an entry's name matches a part of a DOS name as the lookup takes
// it: equal but for the letter case of a to z.
bool DosNamesMatch(std::string_view entry, std::string_view part);

// The order of names that takes them as DosNamesMatch does: below, equal
// (the names match) or above 0.
int CompareDosNames(std::string_view a, std::string_view b);

// The name with its backslashes as slashes, the host path when every part
// matches exactly.
std::string SlashedDosName(std::string_view name);
