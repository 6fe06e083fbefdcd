// Whom a run started as root works for: root works as root only on files
// that root alone controls, and otherwise as the one user who controls them.
//
// Each input that steers the run (VORNEDAL.CFG, CONFIG.TG, HISTORY.DAT, the
// avoid list, FAREAS.DAT, each list, the file vornedal-view shows) and then
// the way to each output, before it is opened for writing, is judged part by
// part from "/" down to the file itself while the run is still root:
// - a part of root's that neither others nor a group other than group 0 may
//   write: the run goes on;
// - a folder of root's that others may write: when sticky (as /tmp), the run
//   goes on only to an entry of root's; else it is refused, as is any other
//   part of root's that others may write;
// - a part of another user: the run becomes that user, at most once, with
//   the user's own primary and supplementary groups from the user database,
//   never the folder's group; a uid with no user entry is refused.
// A root-owned link is followed and its target judged the same way; another
// user's link is refused by the link rule (link_rule.h). After the switch the
// run is that user's, as any run of that user: nothing more is judged.
//
// A refused input or output ends the run with kRefusedStatus and one line,
// "NAME: ...", naming the part, its owner, group and mode and the fix (the
// mount's options where the part is on a mount that gives every file one
// owner, as FAT or CIFS with uid=). The avoid list, FAREAS.DAT and a list
// that is refused count as files that cannot be opened. Windows has no
// switch and no refusal.
#pragma once

#include <string>
#include <string_view>

inline constexpr int kRefusedStatus = 5;

// Notes the program's name for its refusal line; before any file is opened.
void StartRootRule(const char* name);

// The refusal of the disk's last open or replace, as the line the program
// ends with ("NAME: ..."), or "" when it refused nothing.
std::string PendingRefusal();

// Why the file of this DOS name was refused in this run, "" when it was not.
std::string RefusalOf(std::string_view dosName);

// A user as the programs name one: "sysop (uid 1000)", or "uid N" where the
// user database has no entry (and on Windows).
std::string UserWords(unsigned uid);

// vornedal-check's line near the top: whom the run works as, where it
// became that user and with which groups, or what it refuses. "" on Windows.
std::string DescribeRunIdentity();
