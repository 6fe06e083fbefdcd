// The rule of board_owner.h as the walk to a file applies it on POSIX.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

// What the rule makes of one part of a way, alone.
enum class RootVerdict {
  kGoOn,            // root's alone (or a link, left to the link rule)
  kBecome,          // another user's: the run becomes that user
  kWritable,        // root's, but a group or everyone may write it
  kStrangerInSticky // another user's entry in a sticky folder of root's that others may write
};
// parent: the status of the folder that holds the part, nullptr for "/";
// st: the part's own status, a link not followed.
RootVerdict RootRuleFor(const struct stat* parent, const struct stat& st);

// Whether the walk judges what it meets: started as root and not switched.
bool RootRuleJudges();

// The user the run works as: read at the start and again at the switch.
uid_t RunUser();

// A disk operation on the DOS name starts: the last refusal is forgotten.
void BeginRootRule(std::string_view dosName);

// A file was made or opened for writing: from now on a part that would make
// the run another user is refused instead, as the switch comes before any.
void NoteOpenedForWriting(std::string_view dosName);

enum class RootStep { kGoOn, kSwitched, kRefused };
// Judges the part at path (a host path, relative to the current folder
// where it does not start with "/") as the rule says, and becomes its owner
// or records the refusal. fsFd: an open folder on the part's file system.
RootStep JudgeRootPart(const struct stat* parent, const std::string& parentPath,
                       const struct stat& st, const std::string& path, int fsFd);

// The way from "/" to the current folder, judged part by part, once for
// each current folder a run works in.
RootStep JudgeCurrentFolder();
