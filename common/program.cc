#include "common/program.h"

#include "common/board_owner.h"
#include "common/command_line.h"
#include "common/console.h"
#include "common/headless_console.h"
#include "common/help_or_version.h"
#include "common/io_error.h"
#include "common/signals.h"
#include "common/terminal_console.h"

int RunProgram(Console& console, const std::function<void()>& body, std::FILE* out) {
  int status = 0;
  try {
    body();
  } catch (const IoError& e) {
    if (BreakRequested()) {
      try {
        console.EndWithBreak();
      } catch (const ProgramExit& broken) {
        console.Shutdown();
        return broken.status;
      }
    }
    console.Shutdown();
    std::fprintf(out, "%s\n", RuntimeErrorLine(e).c_str());
    std::fflush(out);
    return e.code;
  } catch (const ProgramExit& e) {
    status = e.status;
  } catch (...) {
    console.Shutdown();  // the terminal back first, then the usual end of an uncaught error
    throw;
  }
  console.Shutdown();
  return status;
}

std::unique_ptr<Console> OpenConsole() {
  if (auto terminal = OpenTerminalConsole()) return terminal;
  if (auto terminal = OpenStandardStreamsTerminal()) return terminal;
  return std::make_unique<HeadlessConsole>(0, 2);
}

std::unique_ptr<Console> OpenQuietConsole(const char* name) {
  if (auto terminal = OpenTerminalConsole()) return terminal;
  return std::make_unique<HeadlessConsole>(0, 2, name);
}

std::optional<int> StartInBoardFolder(const std::vector<std::string>& folders, const char* name,
                                      BoardOwner* owner) {
  if (int status = EnterFolders(folders, name)) return status;
  BoardOwner found = FindBoardOwner();
  if (owner) *owner = found;
  if (int status = SwitchToBoardOwner(found, name)) return status;
  return std::nullopt;
}

std::optional<int> StartWithoutOperands(int argc, char** argv, const char* name,
                                        const char* usage) {
  CommandLine line = ParseCommandLine(argc, argv);
  if (auto status = AnswerHelpOrVersion(line, name, usage)) return status;
  if (line.action == CommandLine::kUsageError) return ReportUsageError(line, name);
  WarnIgnored(line, name);
  return StartInBoardFolder(line.folders, name);
}
