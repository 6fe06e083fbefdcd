#include <unistd.h>

#include <cstdio>

#include "check/bulletin_target.h"
#include "check/file_state.h"
#include "check/host_words-posix.h"
#include "check/host_words.h"
#include "common/disk_interface.h"
#include "common/io_error.h"

namespace {

constexpr const char* kLinkRule =
    "a link on the way to the bulletin is followed only when it belongs to the user running "
    "vornedal or to root";

std::string Mode(unsigned mode) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04o", mode & 07777);
  return buf;
}

// Why the plan stops, and what to change.
std::string StopWords(const ReplacePlan& p, const std::string& user) {
  std::string shown = ShownFolder(p.folder);
  switch (p.stop) {
    case ReplacePlan::kNone:
    case ReplacePlan::kNameHoldsNul:  // told with the field it came from (board_check.cc)
    case ReplacePlan::kFolderMissing:
      return "";
    case ReplacePlan::kFolderUnlisted:
      return "the folder " + ShownFolder(p.lookedIn) + " cannot be searched by " + user + ": " +
             DosCodeWords(p.code);
    case ReplacePlan::kLinkRefused:
      return p.link + " is a link to " + p.pointsTo + " made by " + UserName(p.linkOwner) +
             ", who is neither " + user + " nor root: the run refuses to follow it, as " +
             kLinkRule + " (remove the link, or make it again as " + user + ")";
    case ReplacePlan::kLinkLoop:
      return p.link + " leads into a loop of links";
    case ReplacePlan::kNotAFile:
      if (p.what == "a folder") return "a folder stands where the bulletin should be: " + p.writesTo;
      return p.writesTo + " is " + p.what +
             ", not a file: the run refuses to replace it and stops at once (rm " +
             ShellWord(p.writesTo) + ", or name another bulletin in vornedal-config)";
    case ReplacePlan::kOldNotWritable:
      return "the old bulletin cannot be written by " + user + " (" + OwnerWords(p.writesTo) + ")";
    case ReplacePlan::kStickyFolder:
      return "its folder " + shown + " is sticky and the old bulletin is " + UserName(p.owner) +
             "'s: only its owner or the folder's may put a new file in its place (run vornedal as " +
             UserName(p.owner) + ", or rm " + ShellWord(p.writesTo) + ")";
    case ReplacePlan::kFolderNotWritable:
      return "its folder " + shown +
             (p.code == kWriteProtected
                  ? std::string(" is on a read-only file system")
                  : " is not writable by " + user + " (" + OwnerWords(p.folder) + ")") +
             " (the new bulletin is written beside the old one, then put in its place)";
    case ReplacePlan::kFolderAppendOnly:
      return "its folder " + shown +
             " is append-only or immutable: no file in it can be replaced (chattr -a -i " +
             ShellWord(shown) + ")";
    case ReplacePlan::kDeviceName:
      return "the name would open a device";
    case ReplacePlan::kOther:
      return "the bulletin changed while it was looked at, or cannot be used: " +
             DosCodeWords(p.code);
  }
  return "";
}

// The pasteable fix of a stop that a change of owner or mode mends.
std::vector<std::string> StopFix(const ReplacePlan& p) {
  std::vector<std::string> fix;
  if (p.stop == ReplacePlan::kOldNotWritable) {
    fix = AccessFix(p.writesTo, "w");
    if (p.owner != geteuid())
      fix.push_back("or remove it for the run to make a new one: rm " +
                    ShellWord(AbsolutePath(p.writesTo)));
  } else if (p.stop == ReplacePlan::kFolderNotWritable && p.code != kWriteProtected) {
    fix = AccessFix(p.folder, "wx");
  }
  return fix;
}

}  // namespace

BulletinTarget CheckBulletinTarget(DiskInterface& disk, const std::string& dosName) {
  ReplacePlan p = disk.PlanReplace(dosName);
  BulletinTarget b = TargetOfPlan(dosName, p);
  std::string user = UserName(geteuid());
  if (p.stop == ReplacePlan::kFolderMissing) {
    b.notes.push_back("its folder is not there");
    for (const std::string& why : WhyMissing(p.missingPart, p.lookedIn)) b.notes.push_back(why);
    return b;
  }
  if (!p.code || p.stop > ReplacePlan::kNotAFile) {
    if (p.writesTo != p.host) b.notes.push_back("the bulletin is a link to " + p.writesTo);
    if (!p.exists) b.notes.push_back("no bulletin there yet; the run creates it");
  }
  if (p.stop == ReplacePlan::kNameHoldsNul) return b;
  if (p.code) {
    b.notes.push_back(StopWords(p, user));
    for (const std::string& fix : StopFix(p)) b.notes.push_back(fix);
    return b;
  }
  if (p.exists) b.notes.push_back("the old bulletin can be written (mode " + Mode(p.mode) + ")");
  b.notes.push_back("its folder " + ShownFolder(p.folder) + " is writable");
  for (const std::string& s : p.steps) b.notes.push_back("the run " + s);
  return b;
}
