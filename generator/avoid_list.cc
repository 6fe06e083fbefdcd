#include "generator/avoid_list.h"

#include "common/pipe_text.h"
#include "common/record_file.h"
#include "common/console.h"

void LoadAvoidList(Console& console, DiskInterface& disk, const std::string& avoidFile,
                   AvoidList& list) {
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
    if (entry.empty() || entry[0] == ';') continue;
    list.entries[n++] = entry;
  }
  file.Close();
}

bool IsAvoided(const AvoidList& list, std::string_view listName) {
  for (const std::string& e : list.entries)
    if (e == listName) return true;
  return false;
}
