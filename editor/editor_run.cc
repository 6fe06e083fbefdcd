#include "editor/editor_run.h"

#include "common/console.h"
#include "editor/settings_file.h"
#include "editor/commands.h"
#include "editor/menu_screen.h"

void RunEditor(Console& console, DiskInterface& disk, BulletinSettings& settings) {
  console.MakeReady();
  OpenOrCreateSettings(console, disk, settings);
  DrawMenuScreen(console, settings);
  CommandLoop(console, settings);
  SaveSettings(disk, settings);
}
