#include "editor/editor_run.h"

#include "common/console.h"
#include "editor/settings_file.h"
#include "editor/commands.h"
#include "editor/menu_screen.h"
#include "editor/screen_view.h"

void RunEditor(Console& console, DiskInterface& disk, BulletinSettings& settings) {
  console.MakeReady();
  OpenOrCreateSettings(console, disk, settings);
  WaitForRoom(console);
  DrawMenuScreen(console, settings);
  CommandLoop(console, settings);
  SaveSettings(disk, settings);
}
