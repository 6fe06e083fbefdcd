#include "editor/settings_file.h"

#include <string>

#include "common/board_owner.h"
#include "common/console.h"
#include "common/io_error.h"
#include "common/program.h"
#include "common/record_file.h"
#include "common/version.h"

void OpenOrCreateSettings(Console& console, DiskInterface& disk, BulletinSettings& settings) {
  RecordFile file;
  if (file.Open(disk, kSettingsFileName, kSettingsSize, "OpenOrCreateSettings") != 0) {
    // Refused as root: nothing is created, the refusal's line says why.
    if (!PendingRefusal().empty()) throw ProgramExit{kRefusedStatus};
    // Any failure counts as a missing file; a file that exists but cannot be
    // opened for writing makes the create fail below.
    console.EndLine();
    console.Write(std::string("VORNEDAL Config v") + kVersion);
    console.EndLine();
    console.Write("VORNEDAL.CFG not found. Creating...");
    console.EndLine();
    console.Pause(1000);
    file.Create(disk, kSettingsFileName, kSettingsSize, "OpenOrCreateSettings");
    SetDefaults(settings);
    file.Write(settings.bytes.data());
  } else {
    file.Read(settings.bytes.data());
  }
  file.Close();
}

void SaveSettings(DiskInterface& disk, const BulletinSettings& settings) {
  RecordFile file;
  int code = file.Open(disk, kSettingsFileName, kSettingsSize, "SaveSettings");
  if (code != 0) throw IoError(code, std::string("SaveSettings ") + kSettingsFileName);
  file.SeekRecord(0);
  file.Write(settings.bytes.data());
  file.Close();
}
