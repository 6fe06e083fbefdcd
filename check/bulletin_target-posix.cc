#include <unistd.h>

#include <cstdio>

#include "check/bulletin_target.h"
#include "check/file_state.h"
#include "check/host_words-posix.h"
#include "check/host_words.h"
#include "common/disk_interface.h"
#include "common/io_error.h"
#include "common/plan_facts.h"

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
std::string StopWords(DiskInterface& disk, const ReplacePlan& p, const std::string& user) {
  const PlanFacts& f = FactsOf(p);
  std::string shown = ShownFolder(p.folder);
  switch (p.stop) {
    case ReplacePlan::kNone:
    case ReplacePlan::kNameHoldsNul:  // told with the field it came from (board_check.cc)
    case ReplacePlan::kFolderMissing:
      return "";
    case ReplacePlan::kFolderUnlisted:
      return "the folder " + ShownFolder(f.lookedIn) + " cannot be searched by " + user + ": " +
             DosCodeWords(p.code);
    case ReplacePlan::kLinkRefused:
      return f.link + " is a link to " + f.pointsTo + " made by " + UserName(f.linkOwner) +
             ", who is neither " + user + " nor root: the run refuses to follow it, as " +
             kLinkRule + " (remove the link, or make it again as " + user + ")";
    case ReplacePlan::kLinkLoop:
      return f.link + " leads into a loop of links";
    case ReplacePlan::kNotAFile:
      if (f.what == "a folder") return "a folder stands where the bulletin should be: " + p.writesTo;
      return p.writesTo + " is " + f.what +
             ", not a file: the run refuses to replace it and stops at once (rm " +
             ShellWord(p.writesTo) + ", or name another bulletin in vornedal-config)";
    case ReplacePlan::kOldNotWritable:
      return "the old bulletin cannot be written by " + user + " (" + OwnerWords(disk, p.writesTo) +
             ")";
    case ReplacePlan::kStickyFolder:
      return "its folder " + shown + " is sticky and the old bulletin is " + UserName(p.owner) +
             "'s: only its owner or the folder's may put a new file in its place (run vornedal as " +
             UserName(p.owner) + ", or rm " + ShellWord(p.writesTo) + ")";
    case ReplacePlan::kFolderNotWritable:
      return "its folder " + shown +
             (p.code == kWriteProtected
                  ? std::string(" is on a read-only file system")
                  : " is not writable by " + user + " (" + OwnerWords(disk, p.folder) + ")") +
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
std::vector<std::string> StopFix(DiskInterface& disk, const ReplacePlan& p) {
  std::vector<std::string> fix;
  if (p.stop == ReplacePlan::kOldNotWritable) {
    fix = AccessFix(disk, p.writesTo, "w");
    if (p.owner != geteuid())
      fix.push_back("or remove it for the run to make a new one: rm " +
                    ShellWord(AbsolutePath(disk, p.writesTo)));
  } else if (p.stop == ReplacePlan::kFolderNotWritable && p.code != kWriteProtected) {
    fix = AccessFix(disk, p.folder, "wx");
  }
  return fix;
}

// Where the links on the way take the new bulletin, naming each part of the
// path as written that is a link: a folder on the way (a drive's "C:"), or
// the bulletin itself.
std::vector<std::string> LinkNotes(DiskInterface& disk, const ReplacePlan& p) {
  if (p.writesTo == p.host) return {};
  std::vector<std::string> notes;
  bool bulletinIsLink = false;
  for (size_t from = 0;;) {
    size_t end = p.host.find('/', from);
    std::string part = p.host.substr(0, end);
    HostEntry e;
    std::string to;
    if (!part.empty() && disk.LookAt(part, &e) == 0 && e.link) {
      if (end == std::string::npos)
        bulletinIsLink = true;
      else if (disk.ReadLink(part, &to) == 0)
        notes.push_back(part + " on the way is a link to " + to);
    }
    if (end == std::string::npos) break;
    from = end + 1;
  }
  notes.push_back(bulletinIsLink ? "the bulletin is a link to " + p.writesTo
                                 : "the new bulletin goes to " + p.writesTo);
  return notes;
}

}  // namespace

BulletinTarget CheckBulletinTarget(DiskInterface& disk, const std::string& dosName) {
  ReplacePlan p = disk.PlanReplace(dosName);
  BulletinTarget b = TargetOfPlan(dosName, p);
  std::string user = UserName(geteuid());
  if (p.stop == ReplacePlan::kFolderMissing) {
    b.notes.push_back("its folder is not there");
    for (const std::string& why : WhyMissing(disk, FactsOf(p).missingPart, FactsOf(p).lookedIn))
      b.notes.push_back(why);
    return b;
  }
  if (!p.code || p.stop > ReplacePlan::kNotAFile) {
    for (const std::string& note : LinkNotes(disk, p)) b.notes.push_back(note);
    if (!p.exists) b.notes.push_back("no bulletin there yet; the run creates it");
  }
  if (p.stop == ReplacePlan::kNameHoldsNul) return b;
  if (p.code) {
    b.notes.push_back(StopWords(disk, p, user));
    for (const std::string& fix : StopFix(disk, p)) b.notes.push_back(fix);
    return b;
  }
  if (p.exists) b.notes.push_back("the old bulletin can be written (mode " + Mode(p.mode) + ")");
  b.notes.push_back("its folder " + ShownFolder(p.folder) + " is writable");
  for (const std::string& s : FactsOf(p).steps) b.notes.push_back("the run " + s);
  return b;
}
