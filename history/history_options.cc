#include "history/history_options.h"

#include <algorithm>

#include "common/command_line.h"

HistoryOptions ParseHistoryOptions(const CommandLine& line, const std::vector<std::string>& kinds) {
  HistoryOptions o;
  auto fail = [](std::string why) {
    HistoryOptions e;
    e.usageError = true;
    e.error = std::move(why);
    return e;
  };
  std::vector<std::string> args;
  for (const CommandLine::Operand& operand : line.operands) args.push_back(operand.text);
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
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
