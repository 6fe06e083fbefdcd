// LoadAvoidList over any text file.
#include "board/avoid_list.h"
#include "tools/fuzz/fuzz_targets.h"
#include "tools/telegard_writer.h"

void FuzzAvoidList(const uint8_t* data, size_t size) {
  AvoidList list;
  int status = RunOnFile("VORNEDAL.AVD", data, size, [&](Console& console, DiskInterface& disk) {
    LoadAvoidList(console, disk, "VORNEDAL.AVD", list);
  });
  FuzzCheck(status == 0, "an avoid list that ends the run");
  bool filled = true;
  for (const std::string& e : list.entries) {
    FuzzCheck(e.size() <= kAvoidEntryMax, "an entry longer than 8 characters");
    FuzzCheck(filled || e.empty(), "an entry after an empty one");
    filled = !e.empty();
    if (e.empty()) continue;
    FuzzCheck(e[0] != ';', "a comment stored as an entry");
    for (char c : e) FuzzCheck(!(c >= 'a' && c <= 'z'), "a lower-case letter in an entry");
  }
}

std::vector<std::string> AvoidListSeeds() {
  std::vector<std::string> many;
  for (int i = 0; i < 60; ++i) many.push_back("AREA" + std::to_string(i));
  return {telegard::TextLines({"games", ";comment", "", " ;x", "ABCDEFGHIJ"}),
          telegard::TextLines(many), "GAMES\nUTILS\r\rX\x1aNOT READ\r\n", "\r\n\r\n;\r\n\x1a"};
}
