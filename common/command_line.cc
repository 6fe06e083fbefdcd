#include "common/command_line.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/terminal_safe.h"

namespace {

constexpr char kLong[] = "--directory";

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  bool onlyOperands = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (onlyOperands) {
      c.operands.push_back({a, false});
    } else if (a == "--") {
      onlyOperands = true;
    } else if (a == "--help" || a == "--version") {
      // The first of the two wins, wherever it stands.
      if (c.action != CommandLine::kHelp && c.action != CommandLine::kVersion)
        c.action = a == "--help" ? CommandLine::kHelp : CommandLine::kVersion;
    } else if (std::string error; TakeFolderOption(args, &i, &c.folders, &error)) {
      if (!error.empty() && c.action == CommandLine::kRun) {
        c.action = CommandLine::kUsageError;
        c.error = error;
      }
    } else {
      c.operands.push_back({a, a.size() > 1 && a[0] == '-'});
    }
  }
  return c;
}

bool TakeFolderOption(const std::vector<std::string>& args, size_t* i,
                      std::vector<std::string>* folders, std::string* error) {
  const std::string& a = args[*i];
  if (a == "-C" || a == kLong) {
    if (*i + 1 == args.size())
      *error = "option " + a + " needs a folder";
    else
      folders->push_back(args[++*i]);
  } else if (a.starts_with("-C")) {
    folders->push_back(a.substr(2));
  } else if (a.starts_with(std::string(kLong) + "=")) {
    folders->push_back(a.substr(sizeof kLong));
  } else {
    return false;
  }
  return true;
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  return ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}

int ReportUsageError(const CommandLine& line, const char* name) {
  std::fprintf(stderr, "%s: %s\n", name, TerminalSafe(line.error, QuotedBytes::kUtf8).c_str());
  return kUsageStatus;
}

int EnterFolders(const std::vector<std::string>& folders, const char* name) {
  for (const std::string& dir : folders) {
    std::error_code error;
    // An empty name is no folder, not the current one.
    if (dir.empty())
      error = std::make_error_code(std::errc::no_such_file_or_directory);
    else
      std::filesystem::current_path(dir, error);
    if (error) {
      std::fprintf(stderr, "%s: cannot enter %s: %s\n", name, TerminalSafe(dir, QuotedBytes::kUtf8).c_str(),
                   error.message().c_str());
      return kNoFolderStatus;
    }
  }
  return 0;
}

void WarnIgnored(const CommandLine& line, const char* name) {
  for (const CommandLine::Operand& o : line.operands)
    std::fprintf(stderr, "%s: ignoring '%s'; use -C DIR to name the board's folder\n", name,
                 TerminalSafe(o.text, QuotedBytes::kUtf8).c_str());
}
