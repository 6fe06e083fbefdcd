// Windows keeps its own rules: no program changes its user or refuses one.
#include "common/board_owner.h"

void StartRootRule(const char*) {}

std::string PendingRefusal() { return ""; }

std::string RefusalOf(std::string_view) { return ""; }

std::string DescribeRunIdentity() { return ""; }

std::string UserWords(unsigned uid) { return "uid " + std::to_string(uid); }
