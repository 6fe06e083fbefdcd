// The answer to --help and --version, the same in every program.
#pragma once

#include <optional>

struct CommandLine;

// When the command line asks for --help or --version, prints the usage text
// or "NAME 1.00" on standard output and gives the exit status (0, or 1 when
// standard output cannot take it); otherwise nothing, and the program runs.
std::optional<int> AnswerHelpOrVersion(const CommandLine& line, const char* name,
                                       const char* usage);
