// VORNEDAL.CFG as the editor keeps it: read or created once at start, written
// back once on quitting. The file is open only inside these two calls.
#pragma once

#include "common/settings.h"

class Console;
class DiskInterface;

// Reads the first record into settings, which hold all zero bytes on entry.
// When the file cannot be opened, whatever the cause, says so on the console,
// waits a second and creates it with the defaults. Throws IoError when the
// record cannot be read whole or the file cannot be created or written.
void OpenOrCreateSettings(Console& console, DiskInterface& disk, BulletinSettings& settings);

// Writes the record over the first 103 bytes of the existing file; anything
// behind them stays. Throws IoError on failure.
void SaveSettings(DiskInterface& disk, const BulletinSettings& settings);
