#include "check/check_options.h"

CheckOptions ParseCheckOptions(const std::vector<std::string>& args) {
  CheckOptions o;
  bool onlyNames = false;
  int dirs = 0;
  for (const std::string& a : args) {
    if (!onlyNames && a == "--") {
      onlyNames = true;
    } else if (!onlyNames && args.size() == 1 && a == "--help") {
      o.action = CheckOptions::kHelp;
    } else if (!onlyNames && args.size() == 1 && a == "--version") {
      o.action = CheckOptions::kVersion;
    } else if (!onlyNames && a.size() > 1 && a[0] == '-') {
      return {CheckOptions::kUsageError, "", "unknown option " + a};
    } else if (++dirs > 1 || a.empty()) {
      return {CheckOptions::kUsageError, "",
              a.empty() ? "an empty folder name" : "more than one folder"};
    } else {
      o.dir = a;
    }
  }
  return o;
}
