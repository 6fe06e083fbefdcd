// The known board whose bulletin tests/sample_bulletin.h holds.
#pragma once

#include "testing/test_board.h"

// The figures of the known board: all-days totals and the last day; the
// totals are spread over two earlier days so no 16-bit field overflows.
inline TestBoard KnownBoard() {
  TestBoard b;
  b.boardName = "The Example Board";
  HistoryDay last{.date = "08/01/96",
                  // 300-2400: 2; 2400-7200: 5; 9600-12000: 4; 14400-26400: 27;
                  // 28800-115200: 19; counter 2 counts nowhere.
                  .speedCounts = {1, 1, 40, 2, 2, 1, 3, 1, 10, 5, 4, 3, 2, 3, 8, 4, 3, 2, 2},
                  .minutesActive = 1234, .calls = 57, .newUsers = 3, .publicPosts = 25,
                  .privatePosts = 9, .netmailPosts = 2, .uploads = 7, .downloads = 31,
                  .uploadKB = 4567, .downloadKB = 23456};
  const int32_t totals[10] = {12345, 98765, 432, 5678, 1234, 321, 2345, 8765, 1234567, 9876543};
  const int32_t today[10] = {57, 1234, 3, 25, 9, 2, 7, 31, 4567, 23456};
  HistoryDay days[2] = {{.date = "07/30/96", .speedCounts = {99, 99, 99}},
                        {.date = "07/31/96", .speedCounts = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500}}};
  for (int d = 0; d < 2; ++d) {
    int32_t v[10];
    for (int i = 0; i < 10; ++i) v[i] = (totals[i] - today[i]) / 2 + (d == 1 ? (totals[i] - today[i]) % 2 : 0);
    HistoryDay& h = days[d];
    h.calls = v[0], h.minutesActive = v[1], h.newUsers = v[2], h.publicPosts = v[3];
    h.privatePosts = v[4], h.netmailPosts = v[5], h.uploads = v[6], h.downloads = v[7];
    h.uploadKB = v[8], h.downloadKB = v[9];
  }
  b.history = {days[0], days[1], last};
  b.areas = {{"NEW", "TG\\FILES\\"}, {"ADULT", "TG\\FILES\\"}, {"UTILS", "TG\\FILES\\"},
             {"GONE", "TG\\FILES\\"}, {"GAMES", "TG\\GAMES\\"}};
  b.avoidLines = {"; not for the bulletin", "ADULT"};
  b.lists = {
      {"TG/FILES/NEW.FB", {{"NEWS0796.TXT", 254}, {"README.TXT", 9}, {"OLDLIST.TXT", 3}}},
      {"TG/FILES/ADULT.FB", {{"HIDDEN.ZIP", 9999}}},
      {"TG/FILES/UTILS.FB",
       {{"UTILS.ZIP", 377}, {"EDITOR.ARJ", 301}, {"MODEM.ZIP", 198}, {"VIEWER.EXE", 42}}},
      {"TG/GAMES/GAMES.FB",
       {{"FONTS.LZH", 150}, {"GAME.ZIP", 412}, {"DOOR12.ZIP", 96}, {"PICS.ZIP", 71}, {"CHESS.ZIP", 8}}},
  };
  return b;
}
