/*
 * Loads a text file into a fixed array of upper-case entries, tests list names against it and
 * helps explain entries that matched nothing. LoadAvoidList fills the slots from the front without
 * gaps, and FilledEntries relies on that to find the end. Marks that IsAvoided gathers over many
 * calls go to NoticeUnmatchedEntries, so the notices mean something only once the last area has
 * been tested.
 */
#include "board/avoid_list.h"

#include <algorithm>

#include "common/console.h"
#include "common/pipe_text.h"
#include "common/record_file.h"

void LoadAvoidList(Console& console, DiskInterface& disk, const std::string& avoidFile,
                   AvoidList& list) {
  // Cleared before the open, so a failed open leaves no entries of an earlier load.
  list = AvoidList{};
  TextReader file;
  // An empty name would mean standard input; it counts as a missing file.
  if (avoidFile.empty() || file.Open(disk, avoidFile, "LoadAvoidList") != 0) {
    WritePiped(console, "|13" + avoidFile + " not found. Scanning all directories.", true);
    console.EndLine();
    return;
  }
  int n = 0;
  while (n < kAvoidEntries && !file.AtEnd()) {
    std::string entry = file.ReadLine(kAvoidEntryMax);
    for (char& c : entry)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Only the first byte decides: " ;X" is kept as an entry. A skipped line does not advance n,
    // so no empty slot appears between entries.
    if (entry.empty() || entry[0] == ';') continue;
    list.entries[n++] = entry;
  }
  file.Close();
}

bool IsAvoided(const AvoidList& list, std::string_view listName, AvoidMatches* seen) {
  bool avoided = false;
  for (int i = 0; i < kAvoidEntries; ++i) {
    if (list.entries[i] != listName) continue;
    avoided = true;
    // With seen given the loop goes on, so that duplicates of one entry are all marked.
    if (!seen) break;
    (*seen)[i] = true;
  }
  return avoided;
}

int FilledEntries(const AvoidList& list) {
  int n = 0;
  while (n < kAvoidEntries && !list.entries[n].empty()) ++n;
  return n;
}

std::string UnmatchedEntryNotice(const std::string& entry) {
  return "avoid list entry \"" + entry + "\" matches no area (vornedal-check tells why)";
}

void NoticeUnmatchedEntries(Console& console, const AvoidList& list, const AvoidMatches& seen) {
  for (int i = 0; i < FilledEntries(list); ++i)
    if (!seen[i]) console.Notice(UnmatchedEntryNotice(list.entries[i]));
}

namespace {

std::string UpperCase(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The entry as a sysop meant it: no blanks around it, no ".FB" (or what
// the cut at eight characters left of it).
std::string Meant(const std::string& entry) {
  size_t first = entry.find_first_not_of(" \t"), last = entry.find_last_not_of(" \t");
  if (first == std::string::npos) return "";
  std::string s = entry.substr(first, last - first + 1);
  size_t dot = s.rfind('.');
  // What follows the last dot must be a beginning of "FB": "GAMES.F" and "GAMES." both become
  // "GAMES", while "GAMES.TXT" stays whole.
  if (dot != std::string::npos &&
      std::string_view("FB").substr(0, s.size() - dot - 1) == std::string_view(s).substr(dot + 1))
    s.resize(dot);
  return s;
}

size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // One row serves the whole table, so the value up and to the left is saved here before row[j -
    // 1] overwrites it.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = up;
    }
  }
  return row[b.size()];
}

}  // namespace

AvoidNearMiss NearMiss(const std::string& entry, const std::vector<std::string>& listNames) {
  constexpr size_t kFarther = 3;  // a typo of one or two letters
  std::string meant = Meant(entry);
  AvoidNearMiss best;
  size_t bestDistance = kFarther;
  for (const std::string& name : listNames) {
    std::string upper = UpperCase(name);
    // An entry cut at eight characters meant the longer name it starts.
    size_t d = upper.size() > kAvoidEntryMax && upper.compare(0, kAvoidEntryMax, meant) == 0
                   ? 0
                   : EditDistance(meant, upper);
    // The strict comparison lets the first of equally near names win. The second test refuses a
    // name that shares nothing with the entry: "XY" against "AB" has distance 2, the name's whole
    // length. It also drops empty names, so an empty best.listName can stand for no match.
    if (d >= bestDistance || d >= upper.size()) continue;
    bestDistance = d;
    best.listName = name;
  }
  if (best.listName.empty()) return best;
  if (best.listName.size() > kAvoidEntryMax)
    best.whyNoLine = "its list name has " + std::to_string(best.listName.size()) +
                     " characters and an entry keeps " + std::to_string(kAvoidEntryMax) +
                     ": no line can avoid it";
  else if (UpperCase(best.listName) != best.listName)
    best.whyNoLine =
        "its list name has lower-case letters and entries are read in upper case: no line can "
        "avoid it";
  else
    best.line = best.listName;
  return best;
}
