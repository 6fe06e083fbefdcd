// Windows keeps its own rules: no program changes its user.
#include "common/board_owner.h"

BoardOwner FindBoardOwner() { return {}; }

int SwitchToBoardOwner(const BoardOwner&, const char*) { return 0; }

std::string DescribeBoardOwner(const BoardOwner&) { return ""; }
