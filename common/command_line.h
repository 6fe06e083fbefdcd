// The command line every program shares: -C DIR (also -CDIR, --directory=DIR
// and --directory DIR) names the board's folder, as make, tar and git spell
// it; --help or --version anywhere answers and ends. What else is given is
// left to the program: vornedal and vornedal-config ignore it with a word on
// standard error, vornedal-check takes a folder.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
  enum Action { kRun, kHelp, kVersion, kUsageError } action = kRun;
  // The folders of -C, entered in turn, each from the one before.
  std::vector<std::string> folders;
  struct Operand {
    std::string text;
    bool option;  // looks like an option (a leading '-', before any "--")
  };
  std::vector<Operand> operands;  // everything else, in order ("--" left out)
  std::string error;              // kUsageError: what was not understood
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Whether args[*i] is -C DIR in one of its spellings: its folder is added
// to folders, *i moved past a folder given as the next argument; a -C
// without a folder sets error ("option -C needs a folder").
bool TakeFolderOption(const std::vector<std::string>& args, size_t* i,
                      std::vector<std::string>* folders, std::string* error);
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The usage error's line, "NAME: ERROR", on standard error; its status.
int ReportUsageError(const CommandLine& line, const char* name);
inline constexpr int kUsageStatus = 64;

// Enters the folders of -C in turn: 0, or, after one line
// "NAME: cannot enter DIR: why" on standard error, kNoFolderStatus.
int EnterFolders(const std::vector<std::string>& folders, const char* name);
inline constexpr int kNoFolderStatus = 66;

// For a program that takes no operands: one line on standard error for
// each, so a folder given the way most programs take one is not lost in silence.
void WarnIgnored(const CommandLine& line, const char* name);
