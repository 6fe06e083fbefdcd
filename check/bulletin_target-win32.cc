#include "check/bulletin_target.h"
#include "check/file_state.h"
#include "check/host_words.h"
#include "check/missing_part-win32.h"
#include "common/disk_interface.h"
#include "common/io_error.h"
#include "common/plan_facts.h"

namespace {

// Why the old bulletin would not open for writing, in the sysop's words:
// the plan has the code, the words need the cause.
std::string NotWritableWords(DiskInterface& disk, const std::string& host) {
  HostEntry e;
  if (disk.LookAt(host, &e) == 0 && e.readOnly)
    return "the old bulletin is read-only: attrib -R " + ShellWord(host);
  if (disk.Permits(host, "w") == kSharingViolation)
    return "another program holds the old bulletin open: run vornedal when it is done";
  return "the old bulletin cannot be opened for writing by you: " + DosCodeWords(kAccessDenied);
}

}  // namespace

// The replace's own plan (DiskInterface::PlanReplace) in the sysop's words;
// whether a new file can be made in the folder Windows only tells by making
// one, so that is left unchecked.
BulletinTarget CheckBulletinTarget(DiskInterface& disk, const std::string& dosName) {
  ReplacePlan p = disk.PlanReplace(dosName);
  BulletinTarget b = TargetOfPlan(dosName, p);
  std::string shown = ShownFolder(p.folder);
  switch (p.stop) {
    case ReplacePlan::kNone:
      break;
    case ReplacePlan::kNameHoldsNul:  // told with the field it came from (board_check.cc)
      return b;
    case ReplacePlan::kDeviceName:
      b.notes.push_back(
          "the name holds a DOS device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9): "
          "Windows would open the device, so the run refuses it");
      return b;
    case ReplacePlan::kFolderMissing: {
      b.notes.push_back("its folder is not there");
      MissingPart m = FindMissingPart(disk, p.host);
      if (m.part.empty())
        b.notes.push_back(shown + " is a file, not a folder");
      else
        for (const std::string& why : WhyMissing(disk, m.part, m.lookedIn)) b.notes.push_back(why);
      return b;
    }
    case ReplacePlan::kNotAFile:
      b.notes.push_back(FactsOf(p).what == "a folder" ? "a folder stands where the bulletin should be: " + p.host
                                             : "the old bulletin is " + FactsOf(p).what);
      return b;
    case ReplacePlan::kOldNotWritable:
      b.notes.push_back(p.code == kAccessDenied
                            ? NotWritableWords(disk, p.host)
                            : "the old bulletin cannot be opened for writing by you: " +
                                  DosCodeWords(p.code));
      return b;
    default:
      b.notes.push_back("the bulletin cannot be replaced: " + DosCodeWords(p.code));
      return b;
  }
  b.notes.push_back(p.exists ? "the old bulletin can be written"
                             : "no bulletin there yet; the run creates it");
  for (const std::string& step : FactsOf(p).steps) b.notes.push_back(step);
  b.notes.push_back("its folder " + shown +
                    " is there; whether a file can be made in it is not checked, as Windows tells "
                    "that only by making one (the new bulletin is written beside the old one, then "
                    "put in its place)");
  return b;
}
