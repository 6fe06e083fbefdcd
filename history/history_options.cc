#include "history/history_options.h"

#include <algorithm>

bool TakeChangeDir(const std::vector<std::string>& args, size_t& i, std::string& dir,
                   std::string& error) {
  const std::string& a = args[i];
  if (a.rfind("-C", 0) != 0) return false;
  if (a.size() > 2) {
    dir = a.substr(2);
  } else if (i + 1 < args.size()) {
    dir = args[++i];
  } else {
    error = "-C needs a folder";
  }
  if (error.empty() && dir.empty()) error = "-C needs a folder";
  return true;
}

HistoryOptions ParseHistoryOptions(const std::vector<std::string>& args,
                                   const std::vector<std::string>& kinds) {
  HistoryOptions o;
  auto fail = [](std::string why) {
    HistoryOptions e;
    e.action = HistoryOptions::kUsageError;
    e.error = std::move(why);
    return e;
  };
  if (args.size() == 1 && args[0] == "--help") return o.action = HistoryOptions::kHelp, o;
  if (args.size() == 1 && args[0] == "--version") return o.action = HistoryOptions::kVersion, o;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    std::string error;
    if (a == "-C" || (a.rfind("-C", 0) == 0 && a.size() > 2)) {
      if (!o.dir.empty()) return fail("-C given twice");
      TakeChangeDir(args, i, o.dir, error);
      if (!error.empty()) return fail(error);
      continue;
    }
    // --name FILE or --name=FILE.
    std::string name = a, value;
    bool inlineValue = false;
    if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = a.substr(0, eq), value = a.substr(eq + 1), inlineValue = true;
    }
    std::string* slot = name == "--bulletin" ? &o.bulletin
                        : name == "--html"   ? &o.html
                        : name == "--csv"    ? &o.csv
                        : name == "--json"   ? &o.json
                                             : nullptr;
    if (!slot && name != "--svg") {
      if (a == "--help" || a == "--version") return fail(a + " stands alone");
      return fail(a.size() > 1 && a[0] == '-' ? "unknown option " + a : "unexpected argument " + a);
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) return fail(name + " needs a file");
      value = args[++i];
    }
    if (value.empty()) return fail(name + " needs a file");
    if (slot) {
      if (!slot->empty()) return fail(name + " given twice");
      *slot = value;
    } else {
      size_t eq = value.find('=');
      SvgOutput svg{value.substr(0, eq == std::string::npos ? value.size() : eq), ""};
      if (eq == std::string::npos || eq + 1 == value.size())
        return fail("--svg needs KIND=FILE, not " + value);
      svg.file = value.substr(eq + 1);
      if (std::find(kinds.begin(), kinds.end(), svg.kind) == kinds.end())
        return fail("unknown chart " + svg.kind + " (see --help)");
      for (const SvgOutput& s : o.svgs)
        if (s.kind == svg.kind) return fail("--svg " + svg.kind + " given twice");
      o.svgs.push_back(svg);
      value = svg.file;
    }
    if (std::count(files.begin(), files.end(), value))
      return fail(value == "-" ? "only one output may go to standard output"
                               : "two outputs to " + value);
    files.push_back(value);
  }
  return o;
}
