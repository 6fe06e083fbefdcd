// The one command line vornedal and vornedal-config answer: --help or
// --version as the only argument. Any other arguments are ignored, since
// neither program takes any.
#pragma once

#include <optional>

// When argv is exactly NAME --help or NAME --version, prints the usage text
// or "NAME 1.00" on standard output and gives the exit status (0, or 1 when
// standard output cannot take it); otherwise nothing, and the program runs.
std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, const char* name,
                                       const char* usage);
