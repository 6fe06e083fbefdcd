// The editor's tests: the menu as it first shows on an in-memory screen,
// and what they read from that screen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/memory_console.h"
#include "common/screen_model.h"
#include "common/settings.h"
#include "editor/menu_screen.h"

// The foreground of each cell from column to column + n - 1, as hex digits:
// "119" for three cells in colours 1, 1 and 9.
inline std::string Foregrounds(const ScreenModel& m, int column, int row, int n) {
  std::string s;
  for (int c = column; c < column + n; ++c) s.push_back("0123456789ABCDEF"[m.At(c, row).fg & 15]);
  return s;
}

// VORNEDAL.CFG as the editor creates it.
inline std::string DefaultSettingsBytes() {
  BulletinSettings s;
  SetDefaults(s);
  return std::string(reinterpret_cast<const char*>(s.bytes.data()), kSettingsSize);
}

// The screen over the default settings once the command prompt shows: rows 1
// to 13 without their trailing blanks.
inline const char* const kDefaultMenu[] = {
    "VORNEDAL Config v1.00 / 07/14/96",
    "",
    "<A> Path to CONFIG.TG  : C:\\TELEGARD\\",
    "<B> Output File        : VORNEDAL.MSG  <J> Today's Totals Color : 11",
    "<C> Avoided Dir List   : VORNEDAL.AVD  <K> BPS Rates Color      : 02",
    "<D> Program Info Color : 04            <L> BPS Percents Color   : 10",
    "<E> BBS Name Color     : 12            <M> Top Files Color      : 05",
    "<F> Date Color         : 12            <N> File Downloads Color : 13",
    "<G> Border Color       : 09            <O> File Ranking Color   : 13",
    "<H> Category Color     : 03            <P> Reset to Default Values",
    "<I> Totals Color       : 11            <Q> Quit VORNEDAL Config",
    "",
    "Command (A-Q):",
};

// The default settings drawn on an in-memory screen.
class MenuFixture : public ::testing::Test {
 protected:
  MenuFixture() {
    SetDefaults(s);
    DrawMenuScreen(c, s);
  }
  MemoryConsole c;
  BulletinSettings s;
};
