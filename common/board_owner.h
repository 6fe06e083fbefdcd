// Root never works on a board for its user. Started as root in a folder
// (the one that holds VORNEDAL.CFG) whose owner is another user, a program
// becomes that user, with the folder's group, before it opens any file of
// the board: it then reads and writes exactly what the board's user could,
// and what it creates is that user's. On a mount where one user owns every
// file (FAT, NTFS, CIFS with uid=), that user is the folder's owner too.
// Windows has no such switch: there the runner stays who it is.
#pragma once

#include <string>

struct BoardOwner {
  bool asRoot = false;    // the program runs as root
  bool switches = false;  // ... and becomes the folder's owner
  unsigned runnerUid = 0;
  unsigned uid = 0, gid = 0;  // the folder's owner and group
  std::string runner, owner;  // user names, or "uid N" where none is known
};

// Looks at the current folder and the program's user; changes nothing.
BoardOwner FindBoardOwner();

// Becomes the folder's owner when f says so: supplementary groups (the
// owner's, or none when the uid has no user entry), then the group, then
// the user, each call checked. 0, or, after one line "NAME: cannot switch
// to ..." on standard error naming the user and the refused call,
// kCannotSwitchStatus.
int SwitchToBoardOwner(const BoardOwner& f, const char* name);
inline constexpr int kCannotSwitchStatus = 5;

// One line for vornedal-check: who the run works as here. Empty where no
// switch is ever made.
std::string DescribeBoardOwner(const BoardOwner& f);
