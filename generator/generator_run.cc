#include "generator/generator_run.h"

#include "common/console.h"
#include "common/pipe_text.h"
#include "common/record_file.h"
#include "common/version.h"
#include "generator/fatal_open_error.h"

void LoadSettings(Console& console, DiskInterface& disk, BulletinSettings& settings) {
  RecordFile file;
  if (file.Open(disk, kSettingsFileName, kSettingsSize, "LoadSettings") != 0)
    FatalOpenError(console, kSettingsFileName, 1);
  file.Read(settings.bytes.data());
  file.Close();
}

void RunGenerator(Console& console, DiskInterface& disk, GeneratorRecords& r) {
  console.MakeReady();
  LoadSettings(console, disk, r.settings);
  console.HideCursor();
  console.ClearScreen();
  WritePiped(console, std::string("|09VORNEDAL v") + kVersion, true);
  WritePiped(console, std::string("|09") + kSubtitle, true);
  WritePiped(console, std::string("|09") + kCreditText, true);
  console.EndLine();
  WritePiped(console, "|10Generating file list...", true);
  console.EndLine();
  WritePiped(console, "|12Done!", true);
  console.ShowCursor();
  console.SetForeground(7);
}
