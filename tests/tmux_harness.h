// What the end-to-end tests share. TmuxSession drives a program in a real
// terminal: a private tmux server with one pane of 80 by 25. The pane runs a
// small shell wrapper that records the terminal's line settings before and
// after the program and its exit status, then prints a marker and waits, so
// the screen can be read after the program ends. Beside it: the screen's
// cells with their colours, their differences from a console's model, the
// old bulletin that a failed run must leave alone, and running a program as
// an unprivileged user.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/cp437.h"
#include "common/screen_model.h"
#include "common/test_dir.h"

// Output of a shell command (standard output only).
inline std::string ShellOutput(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Single-quoted for the shell.
inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// What a program run headless left: its exit status (128 and the signal's
// number when a signal ended it), its standard output and its standard error.
struct HeadlessRun {
  int status = -1;
  std::string out, err;
};

// Runs program (its path and any words after it: arguments, or env, timeout
// or kAsUnprivilegedUser in front) in dir, in a session of its own and so
// without a terminal, reading in (none: /dev/null). What it writes is kept
// outside dir.
inline HeadlessRun RunHeadless(const std::string& dir, const std::string& program,
                               const std::optional<std::string>& in = std::nullopt) {
  TestDir scratch;
  std::string input = "/dev/null";
  if (in) {
    scratch.Write("in", *in);
    input = scratch / "in";
  }
  std::string status = ShellOutput("cd " + ShellQuote(dir) + " && setsid " + program + " <" +
                                   ShellQuote(input) + " >" + ShellQuote(scratch / "out") +
                                   " 2>" + ShellQuote(scratch / "err") + "; echo $?");
  HeadlessRun r;
  if (!status.empty()) r.status = std::stoi(status);
  r.out = scratch.Read("out");
  r.err = scratch.Read("err");
  return r;
}

// A cell as tmux holds it, its colours as PC numbers; the terminal's default
// colours count as 7 on 0, as the console assumes at start, and an extended
// colour outside the sixteen as -1.
struct ScreenCell {
  std::string glyph = " ";  // UTF-8
  int fg = 7, bg = 0;
  bool defaultFg = true, defaultBg = true;  // the terminal's own, not set by the program
  bool held = false;  // false past the cells tmux reports (cleared cells keep no colour there)
};

// The cells of capture-pane -p -e output, rows by columns; tmux carries the
// colours over from one row to the next.
inline std::vector<std::vector<ScreenCell>> ParseCells(const std::string& capture, int cols,
                                                       int rows) {
  // The ANSI colour order (red first) as PC colour numbers (blue first).
  static constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  std::vector<std::vector<ScreenCell>> grid(rows, std::vector<ScreenCell>(cols));
  int fg = 7, bg = 0, r = 0, c = 0;
  bool defaultFg = true, defaultBg = true;
  for (size_t i = 0; i < capture.size() && r < rows;) {
    unsigned char ch = capture[i];
    if (ch == '\n') {
      ++r;
      c = 0;
      ++i;
    } else if (ch == 0x1b && i + 1 < capture.size() && capture[i + 1] == '[') {
      size_t end = capture.find('m', i);
      std::vector<int> p;
      std::istringstream in(capture.substr(i + 2, end - i - 2));
      for (std::string n; std::getline(in, n, ';');) p.push_back(n.empty() ? 0 : std::stoi(n));
      if (p.empty()) p.push_back(0);
      for (size_t k = 0; k < p.size(); ++k) {
        int v = p[k];
        if (v == 0) fg = 7, bg = 0, defaultFg = defaultBg = true;
        else if (v == 39) fg = 7, defaultFg = true;
        else if (v == 49) bg = 0, defaultBg = true;
        else if (v >= 30 && v <= 37) fg = kAnsiToPc[v - 30], defaultFg = false;
        else if (v >= 90 && v <= 97) fg = 8 + kAnsiToPc[v - 90], defaultFg = false;
        else if (v >= 40 && v <= 47) bg = kAnsiToPc[v - 40], defaultBg = false;
        else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
          int n = p[k + 2];
          (v == 38 ? fg : bg) = n < 8 ? kAnsiToPc[n] : n < 16 ? 8 + kAnsiToPc[n - 8] : -1;
          (v == 38 ? defaultFg : defaultBg) = false;
          k += 2;
        }
      }
      i = end == std::string::npos ? capture.size() : end + 1;
    } else {
      size_t len = ch < 0x80 ? 1 : ch >= 0xF0 ? 4 : ch >= 0xE0 ? 3 : 2;
      if (c < cols) grid[r][c] = ScreenCell{capture.substr(i, len), fg, bg, defaultFg, defaultBg, true};
      ++c;
      i += len;
    }
  }
  return grid;
}

// The cells where tmux and the model differ, as "row,column: ..." lines,
// leaving out skipRow (1-based; 0 for none). A blank shows no foreground;
// past what tmux reports only the character counts.
inline std::string Differences(const ScreenModel& m,
                               const std::vector<std::vector<ScreenCell>>& screen,
                               int skipRow = 0) {
  std::ostringstream out;
  for (int r = 1; r <= m.rows; ++r) {
    if (r == skipRow) continue;
    for (int c = 1; c <= m.columns; ++c) {
      const Cell& want = m.At(c, r);
      const ScreenCell& got = screen[r - 1][c - 1];
      bool blank = want.ch == ' ' || want.ch == 0;
      bool same = got.glyph == Cp437Glyph(want.ch) &&
                  (!got.held || ((blank || got.fg == want.fg) && got.bg == want.bg));
      if (!same)
        out << r << "," << c << ": model " << int(want.ch) << " " << int(want.fg) << "/"
            << int(want.bg) << ", tmux '" << got.glyph << "' " << got.fg << "/" << got.bg << "\n";
    }
  }
  return out.str();
}

// What a failed run must leave in the bulletin directory TG/BULL of a board.
inline constexpr char kOldBulletin[] = "the bulletin of yesterday\r\n";

// The names in a board's bulletin directory, each followed by a space.
inline std::string BulletinDirListing(const TestDir& board) {
  std::string names;
  for (const auto& e : std::filesystem::directory_iterator(board / "TG/BULL"))
    names += e.path().filename().string() + " ";
  return names;
}

// Whether a program of that name is on the PATH.
inline bool HasProgram(const std::string& name) {
  return !ShellOutput("command -v " + name + " 2>/dev/null").empty();
}

// Put in front of a command line, runs it as a user whom read-only files and
// folders stop: nobody when the tests run as root, whom they do not stop,
// else the user running the tests, as they are. A test that uses it starts
// with SKIP_UNLESS_UNPRIVILEGED_RUN().
inline const std::string kAsUnprivilegedUser =
    geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
// The fault shim (LD_PRELOAD) and the tests that watch a program's state
// read /proc, which Linux has and macOS lacks.
#define SKIP_UNLESS_PROC()                                                   \
  do {                                                                       \
    if (!std::filesystem::exists("/proc/self/stat"))                         \
      GTEST_SKIP() << "no /proc here to find a process's files and state in"; \
  } while (0)

#define SKIP_UNLESS_UNPRIVILEGED_RUN()                                          \
  do {                                                                          \
    if (geteuid() == 0 && !HasProgram("setpriv"))                               \
      GTEST_SKIP() << "runs as root, and no setpriv to run a program as nobody"; \
  } while (0)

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
