#include "generator/generator_run.h"

#include "common/console.h"
#include "common/pipe_text.h"
#include "common/signals.h"
#include "common/version.h"
#include "generator/bulletin_writer.h"

void RunGenerator(Console& console, DiskInterface& disk, GeneratorRecords& r) {
  console.MakeReady();
  BoardWalk walk;
  walk.before = [&](BoardStep step) {
    if (step == BoardStep::kHistory) console.HideCursor();
    if (step == BoardStep::kAvoidList) {
      console.ClearScreen();
      WritePiped(console, std::string("|09VORNEDAL v") + kVersion, true);
      WritePiped(console, std::string("|09") + kSubtitle, true);
      WritePiped(console, std::string("|09") + kCreditText, true);
      console.EndLine();
    }
    if (step == BoardStep::kScan) {
      WritePiped(console, "|10Generating file list...", true);
      console.EndLine();
    }
  };
  WalkBoard(console, disk, r, walk);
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
