#include "generator/generator_run.h"

#include "common/console.h"
#include "common/pipe_text.h"
#include "common/record_file.h"
#include "common/signals.h"
#include "common/version.h"
#include "generator/bulletin_writer.h"
#include "board/fatal_open_error.h"

void LoadSettings(Console& console, DiskInterface& disk, BulletinSettings& settings) {
  RecordFile file;
  if (file.Open(disk, kSettingsFileName, kSettingsSize, "LoadSettings") != 0)
    FatalOpenError(console, kSettingsFileName);
  file.Read(settings.bytes.data());
  file.Close();
}

void RunGenerator(Console& console, DiskInterface& disk, GeneratorRecords& r) {
  console.MakeReady();
  LoadSettings(console, disk, r.settings);
  LoadSystemConfig(console, disk, r.settings.configPath(), r.system);
  console.HideCursor();
  LoadHistory(console, disk, r.system.dataPath, r.today, r.totals, r.speeds);
  console.ClearScreen();
  WritePiped(console, std::string("|09VORNEDAL v") + kVersion, true);
  WritePiped(console, std::string("|09") + kSubtitle, true);
  WritePiped(console, std::string("|09") + kCreditText, true);
  console.EndLine();
  LoadAvoidList(console, disk, r.settings.avoidFile(), r.avoid);
  WritePiped(console, "|10Generating file list...", true);
  console.EndLine();
  ScanFileAreas(console, disk, r.system.dataPath, r.avoid, r.top);
  WritePiped(console, "|15Outputting to " + BulletinPath(r.system, r.settings), true);
  console.EndLine();
  WriteBulletin(disk, {r.settings, r.system, r.totals, r.today, r.speeds, r.top});
  // The bulletin is in place: the run has done its work, and a break that
  // comes now reports no failure.
  BreakIgnored done;
  WritePiped(console, "|12Done!", true);
  console.ShowCursor();
  console.SetForeground(7);
}
