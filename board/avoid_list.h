// The avoid list: names of file lists (without ".FB") left out of the ranking.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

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

// Exact bytes and length; an empty listName matches any empty entry. seen,
// when given, marks every entry equal to listName.
using AvoidMatches = std::array<bool, kAvoidEntries>;
bool IsAvoided(const AvoidList& list, std::string_view listName, AvoidMatches* seen = nullptr);

// The entries read from the file, in file order (the ones before the first
// empty one).
int FilledEntries(const AvoidList& list);

// The line a run tells a sysop not watching the screen, for an entry that
// matched no area's list name.
std::string UnmatchedEntryNotice(const std::string& entry);

// For each entry that matched no area, one notice (see Console::Notice); the
// screen shows nothing more.
void NoticeUnmatchedEntries(Console& console, const AvoidList& list, const AvoidMatches& seen);

// What an entry that matches no list name most likely meant: the area whose
// list name it nearly is, and the line that would avoid it ("" where no line
// can: a list name with lower-case letters, or longer than an entry).
struct AvoidNearMiss {
  std::string listName;  // "" when no area comes near
  std::string line;
  std::string whyNoLine;
};
AvoidNearMiss NearMiss(const std::string& entry, const std::vector<std::string>& listNames);
