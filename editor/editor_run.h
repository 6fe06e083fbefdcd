// The editor's run: load or create the settings, show the menu, take
// commands until Q, save.
#pragma once

#include "common/settings.h"

class Console;
class DiskInterface;

// settings hold all zero bytes on entry. Ends early by throwing IoError or
// ProgramExit (the break key); nothing is saved then.
void RunEditor(Console& console, DiskInterface& disk, BulletinSettings& settings);
