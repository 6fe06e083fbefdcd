// TmuxSession drives a program in a real terminal: a private tmux server
// with one pane of 80 by 25. The pane runs a small shell wrapper that records
// the terminal's line settings before and after the program and its exit
// status, then prints a marker and waits, so the screen can be read after
// the program ends.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/headless_run.h"
#include "testing/screen_compare.h"

struct CursorState {
  int x = -1, y = -1;  // 0-based
  bool visible = false;
};

class TmuxSession {
 public:
  // Runs `command` (a shell command line) in dir. The wrapper's files live
  // in a private directory, not in dir.
  TmuxSession(const std::string& command, const std::string& dir, int cols = 80, int rows = 25)
      : cols_(cols), rows_(rows) {
    static int counter = 0;
    socket_ = "vornedal-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    std::string script = state_ / "run.sh";
    // The wrapper outlives a Ctrl-C meant for the program (a caught signal
    // goes back to its default in the program).
    std::ofstream(script) << "trap true INT\n"
                          << "cd " << ShellQuote(dir) << " || exit 99\n"
                          << "stty -g > " << ShellQuote(state_ / "stty.before") << "\n"
                          << command << "\n"
                          << "echo $? > " << ShellQuote(state_ / "status.tmp") << "\n"
                          << "stty -g > " << ShellQuote(state_ / "stty.after") << "\n"
                          << "mv " << ShellQuote(state_ / "status.tmp") << " "
                          << ShellQuote(state_ / "status") << "\n"
                          << "printf END\n"
                          << "exec sleep 600\n";
    Tmux("-f /dev/null new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) +
         " -s t " + ShellQuote("TERM=xterm-256color exec sh " + script));
    Tmux("set-option -g status off");
    Tmux("set-option -g window-size manual");
  }
  ~TmuxSession() { Tmux("kill-server"); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The terminal takes a new size, as when its window is resized.
  void Resize(int cols, int rows) {
    Tmux("resize-window -t t -x " + std::to_string(cols) + " -y " + std::to_string(rows));
    cols_ = cols;
    rows_ = rows;
  }

  // Keys as tmux key names or literal text.
  void SendKeys(const std::string& keys) { Tmux("send-keys -t t " + keys); }
  void SendLiteral(const std::string& text) { Tmux("send-keys -t t -l " + ShellQuote(text)); }
  // Raw bytes, exactly as given.
  void SendBytes(const std::string& bytes) {
    std::string hex;
    char b[4];
    for (unsigned char c : bytes) {
      snprintf(b, sizeof b, "%02x", c);
      hex += std::string(" ") + b;
    }
    Tmux("send-keys -t t -H" + hex);
  }

  // The screen as plain text rows (UTF-8), trailing blanks removed.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    std::istringstream in(Tmux("capture-pane -p -t t"));
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
  }
  std::string Row(int index) {
    auto rows = Rows();
    return index < static_cast<int>(rows.size()) ? rows[index] : std::string();
  }
  // The screen with its SGR sequences, as tmux sees the cells.
  std::string ScreenWithColors() { return Tmux("capture-pane -p -e -t t"); }
  std::vector<std::vector<ScreenCell>> Cells() {
    return ParseCells(Tmux("capture-pane -p -e -N -t t"), cols_, rows_);
  }

  CursorState Cursor() {
    CursorState c;
    std::istringstream in(
        Tmux("display-message -p -t t '#{cursor_x} #{cursor_y} #{cursor_flag}'"));
    int flag = 0;
    in >> c.x >> c.y >> flag;
    c.visible = flag != 0;
    return c;
  }
  // The pane's process id: the wrapper shell, then the program as its child.
  int PanePid() { return std::stoi("0" + Tmux("display-message -p -t t '#{pane_pid}'")); }

  // Waits until pred holds; false after timeout.
  bool WaitFor(const std::function<bool()>& pred, int timeoutMs = 10000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return pred();
  }
  bool WaitForText(const std::string& text, int timeoutMs = 10000) {
    return WaitFor([&] { return Tmux("capture-pane -p -t t").find(text) != std::string::npos; },
                   timeoutMs);
  }

  // The program's exit status once it has ended and the wrapper printed its
  // marker; -1 after timeout.
  int WaitExit(int timeoutMs = 10000) {
    bool done = WaitFor([&] { return std::ifstream(state_ / "status").good(); }, timeoutMs);
    if (!done) return -1;
    WaitForText("END", 2000);
    int status = -1;
    std::ifstream(state_ / "status") >> status;
    return status;
  }
  // The terminal's line settings came back as they were before the program.
  bool LineSettingsRestored() {
    return !ReadFile("stty.before").empty() && ReadFile("stty.before") == ReadFile("stty.after");
  }
  // After the program: the wrapper's marker is drawn in default colours.
  bool MarkerInDefaultColors() {
    std::string screen = ScreenWithColors();
    size_t at = screen.rfind("END");
    if (at == std::string::npos) return false;
    // The last SGR before the marker must reset, or there must be none since
    // the line began.
    size_t line = screen.rfind('\n', at);
    line = line == std::string::npos ? 0 : line;
    size_t sgr = screen.rfind("\x1b[", at);
    if (sgr == std::string::npos || sgr < line) return true;
    std::string seq = screen.substr(sgr, at - sgr);
    return seq == "\x1b[0m" || seq == "\x1b[39m" || seq == "\x1b[49m" || seq == "\x1b[39;49m" ||
           seq == "\x1b[m";
  }

 private:
  std::string Tmux(const std::string& args) {
    return ShellOutput("tmux -L " + socket_ + " " + args + " 2>/dev/null");
  }
  std::string ReadFile(const std::string& rel) {
    std::ifstream in(state_ / rel);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  int cols_, rows_;
  TestDir state_;
  std::string socket_;
};
