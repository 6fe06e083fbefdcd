// The avoid list: names of file lists (without ".FB") left out of the ranking.
#pragma once

#include <array>
#include <string>
#include <string_view>

class Console;
class DiskInterface;

inline constexpr int kAvoidEntries = 50;
inline constexpr size_t kAvoidEntryMax = 8;

// Entries in file order, upper case; the ones not filled stay empty.
struct AvoidList {
  std::array<std::string, kAvoidEntries> entries;
};

// Reads the text file avoidFile from the current directory. One that cannot
// be opened (an empty name included) is reported on screen and passed over.
void LoadAvoidList(Console& console, DiskInterface& disk, const std::string& avoidFile,
                   AvoidList& list);

// Exact bytes and length; an empty listName matches any empty entry.
bool IsAvoided(const AvoidList& list, std::string_view listName);
