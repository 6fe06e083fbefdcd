#include "common/terminal_console-posix.h"
#include "common/terminal_console.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <string>

#include "common/console.h"
#include "common/cp437.h"
#include "common/key_decoder.h"
#include "common/pc_colors.h"
#include "common/signals.h"

namespace {

// What every way out writes: default colours and a visible cursor.
constexpr char kRestore[] = "\x1b[0m\x1b[?25h";

// For the handlers of ending signals, which may only use these.
int gRestoreInFd = -1, gRestoreOutFd = -1;
termios gRestoreTermios;
volatile sig_atomic_t gRestoreArmed = 0;

void RestoreOnSignal() {
  if (!gRestoreArmed) return;
  gRestoreArmed = 0;
  tcsetattr(gRestoreInFd, TCSANOW, &gRestoreTermios);
  ssize_t ignored = write(gRestoreOutFd, kRestore, sizeof kRestore - 1);
  (void)ignored;
}

// How often a terminal that sends no SIGWINCH has its size looked at while
// the program waits for a key.
constexpr int kSizeLookMs = 250;

// No echo, no line editing, bytes as they come. On the controlling terminal
// Ctrl-C stays the one key that makes a signal, so the break key reaches the
// program as SIGINT; on any other the signal would go to the terminal's own
// foreground processes (su, the shell), so byte 3 is read as a key.
termios RawMode(termios t, TerminalSignals signals) {
  t.c_iflag &= ~(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | IXOFF);
  t.c_oflag &= ~OPOST;
  t.c_cflag |= CS8;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
  if (signals == TerminalSignals::kSent)
    t.c_lflag |= ISIG;
  else
    t.c_lflag &= ~ISIG;
  t.c_cc[VINTR] = 3;
  t.c_cc[VQUIT] = _POSIX_VDISABLE;
  t.c_cc[VSUSP] = _POSIX_VDISABLE;
  t.c_cc[VLNEXT] = _POSIX_VDISABLE;
  t.c_cc[VDISCARD] = _POSIX_VDISABLE;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

// The terminal's size; false when it does not say.
bool TerminalSize(int fd, int& columns, int& rows) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  columns = ws.ws_col;
  rows = ws.ws_row;
  return true;
}

// The terminal's bytes. A terminal that sends no signals has a wait without
// limit end, as a SIGWINCH would, once its size is not the model's, and a
// pause reads ahead, for the break key, what the key reader takes later.
class TerminalBytes : public ByteSource {
 public:
  TerminalBytes(int fd, TerminalSignals signals, const ScreenModel& model)
      : fd_(fd), raw_(fd, signals == TerminalSignals::kSent), signals_(signals), model_(model) {}

  int Next(int timeoutMs) override {
    if (!held_.empty()) {
      int b = held_.front();
      held_.pop_front();
      return b;
    }
    if (signals_ == TerminalSignals::kSent || timeoutMs >= 0) return raw_.Next(timeoutMs);
    for (;;) {
      int b = raw_.Next(kSizeLookMs);
      if (b != kTimeout || BreakRequested() || SizeDiffers()) return b;
    }
  }

  // Waits milliseconds, or until byte 3 or the terminal's end comes, which
  // is then the break key; other bytes are held for Next.
  void ReadAheadFor(int milliseconds) {
    timespec end;
    clock_gettime(CLOCK_MONOTONIC, &end);
    end.tv_sec += milliseconds / 1000;
    end.tv_nsec += (milliseconds % 1000) * 1000000L;
    for (;;) {
      timespec now;
      clock_gettime(CLOCK_MONOTONIC, &now);
      long left = (end.tv_sec - now.tv_sec) * 1000 + (end.tv_nsec - now.tv_nsec) / 1000000;
      if (left <= 0 || BreakRequested()) return;
      int b = raw_.Next(static_cast<int>(left));
      if (b == 3 || b == kEnd) {
        RequestBreak();
        return;
      }
      if (b >= 0) held_.push_back(b);
    }
  }

  // The terminal's size is not the model's (what a terminal that sends its
  // changes is told by SIGWINCH).
  bool SizeDiffers() const {
    int columns = model_.columns, rows = model_.rows;
    return TerminalSize(fd_, columns, rows) && (columns != model_.columns || rows != model_.rows);
  }

  void Discard() { held_.clear(); }

 private:
  int fd_;
  FdByteSource raw_;
  TerminalSignals signals_;
  const ScreenModel& model_;
  std::deque<int> held_;
};

class TerminalConsole : public Console {
 public:
  // inFd and outFd are the same terminal (often the same descriptor), both owned.
  TerminalConsole(int inFd, int outFd, TerminalSignals signals, const termios& original,
                  int columns, int rows)
      : model_(columns, rows),
        inFd_(inFd),
        fd_(outFd),
        signals_(signals),
        in_(inFd, signals, model_),
        original_(original) {
    gRestoreInFd = inFd;
    gRestoreOutFd = outFd;
    gRestoreTermios = original;
    gRestoreArmed = 1;
    SetTerminalRestorer(RestoreOnSignal);
    SetBreakOutput(outFd, "^C\r\n");
    termios raw = RawMode(original, signals);
    tcsetattr(inFd_, TCSANOW, &raw);
    RestartFlushClock();
  }
  ~TerminalConsole() override {
    Shutdown();
    close(fd_);
    if (inFd_ != fd_) close(inFd_);
  }

  // A terminal's colours cannot be read back: the model starts as 7 on 0 and
  // the terminal keeps its own until the program sets one.
  void MakeReady() override {}
  void SetForeground(int color) override {
    model_.fg = color & 15;
    fgSet_ = true;
  }
  void SetBackground(int color) override {
    model_.bg = color & 7;
    bgSet_ = true;
  }
  void ClearScreen() override {
    SyncColors();
    out_ += "\x1b[2J\x1b[H";
    model_.Clear();
  }
  void ClearToEndOfLine() override {
    SyncColors();
    out_ += "\x1b[K";
    model_.ClearToEndOfLine();
  }
  void GoTo(int column, int row) override {
    if (model_.GoTo(column, row))
      out_ += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
  }
  void Pause(int milliseconds) override {
    Flush();
    if (signals_ == TerminalSignals::kNone) {
      in_.ReadAheadFor(milliseconds);
    } else {
      timespec t{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
      while (nanosleep(&t, &t) != 0 && errno == EINTR && !BreakRequested()) {
      }
    }
    RestartFlushClock();
  }
  void HideCursor() override {
    out_ += "\x1b[?25l";
    model_.cursorVisible = false;
  }
  void ShowCursor() override {
    out_ += "\x1b[?25h";
    model_.cursorVisible = true;
  }
  void Shutdown() override {
    if (shutDown_) return;
    shutDown_ = true;
    // All of the terminal back before the signals' restore is disarmed: an
    // ending signal in between must not find the line settings still raw.
    Flush();  // what was drawn, in the mode it was drawn for
    tcsetattr(inFd_, TCSANOW, &original_);
    out_ += kRestore;
    Flush();
    gRestoreArmed = 0;
    SetTerminalRestorer(nullptr);
    SetBreakOutput(-1, "");
  }
  const ScreenModel& Model() const override { return model_; }

 protected:
  void DoWrite(std::string_view text) override {
    for (unsigned char ch : text) {
      switch (ch) {
        case 13: out_ += '\r'; break;
        case 10:
          if (model_.row == model_.rows) SyncColors();  // the new row is blank in these
          out_ += '\n';
          break;
        case 8:
          if (model_.col > 1) out_ += '\b';
          break;
        case 7: out_ += '\a'; break;
        default:
          SyncColors();
          out_ += Cp437Glyph(ch);
      }
      // The PC moves on to the next row at once after the last column; a VT
      // terminal waits for the next character, so make the move here.
      if (model_.Put(ch)) out_ += "\r\n";
    }
    // A long run that reads no keys still shows its progress, a line at a
    // time and at most a few writes a second, so a quick redraw stays one write.
    if (out_.size() > kFlushAt || (text.find('\n') != text.npos && SinceFlushMs() >= 100)) Flush();
  }
  int DoReadKey() override {
    Flush();
    for (;;) {
      // Reported even when the size came back to what it was: the terminal
      // may have cut or rewrapped the screen in between.
      if (!decoder_.HasPending() && SizeChanged()) {
        FollowSize();
        RestartFlushClock();
        return kResized;
      }
      int k = decoder_.Next(in_);
      if (k == KeyDecoder::kWoken && !BreakRequested()) continue;  // the size, above
      RestartFlushClock();
      if (k < 0) {  // byte 3, or a terminal that has gone away
        RequestBreak();
        return -1;
      }
      return k;
    }
  }
  void DiscardTypeahead() override {
    decoder_.Discard();
    in_.Discard();
    tcflush(inFd_, TCIFLUSH);
  }

 private:
  static constexpr size_t kFlushAt = 1 << 16;

  bool SizeChanged() {
    return signals_ == TerminalSignals::kSent ? TakeSizeChange() : in_.SizeDiffers();
  }

  // The model takes the terminal's size.
  void FollowSize() {
    int columns = model_.columns, rows = model_.rows;
    if (TerminalSize(fd_, columns, rows) && (columns != model_.columns || rows != model_.rows))
      model_.Resize(columns, rows);
  }

  void SyncColors() {
    std::string params;
    if (fgSet_ && shownFg_ != model_.fg) {
      params = std::to_string(SgrForeground(model_.fg));
      shownFg_ = model_.fg;
    }
    if (bgSet_ && shownBg_ != model_.bg) {
      if (!params.empty()) params += ';';
      params += std::to_string(SgrBackground(model_.bg));
      shownBg_ = model_.bg;
    }
    if (!params.empty()) out_ += "\x1b[" + params + "m";
  }

  long SinceFlushMs() const {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - flushed_.tv_sec) * 1000 + (now.tv_nsec - flushed_.tv_nsec) / 1000000;
  }

  // A wait for a key or a pause does not count: what is drawn after it goes
  // out in one write unless drawing itself takes long.
  void RestartFlushClock() { clock_gettime(CLOCK_MONOTONIC, &flushed_); }

 public:
  // One write for everything gathered; a terminal that has gone away gets
  // nothing more, and the program runs on to its end.
  void Flush() override {
    RestartFlushClock();
    size_t done = 0;
    while (!gone_ && done < out_.size()) {
      ssize_t n = write(fd_, out_.data() + done, out_.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) gone_ = true;
      else done += n;
    }
    out_.clear();
  }

 private:
  ScreenModel model_;
  int inFd_;
  int fd_;  // the screen's
  TerminalSignals signals_;
  TerminalBytes in_;
  KeyDecoder decoder_{KeySource::kTerminal};
  termios original_;
  std::string out_;
  bool fgSet_ = false, bgSet_ = false;
  int shownFg_ = -1, shownBg_ = -1;
  timespec flushed_{};
  bool gone_ = false;
  bool shutDown_ = false;
};

}  // namespace

std::unique_ptr<Console> TerminalConsoleOn(int fd) {
  termios original;
  if (fd < 0) return nullptr;
  if (!isatty(fd) || tcgetattr(fd, &original) != 0) {
    close(fd);
    return nullptr;
  }
  WatchTerminalSize();  // first, so a change while the size is read is not lost
  int columns = 80, rows = 25;
  TerminalSize(fd, columns, rows);
  return std::make_unique<TerminalConsole>(fd, fd, TerminalSignals::kSent, original, columns,
                                           rows);
}

std::unique_ptr<Console> TerminalConsoleWithoutSignalsOn(int inFd, int outFd) {
  struct stat in {}, out {};
  termios original;
  bool one = inFd >= 0 && outFd >= 0 && isatty(inFd) && isatty(outFd) &&
             fstat(inFd, &in) == 0 && fstat(outFd, &out) == 0 && in.st_rdev == out.st_rdev &&
             tcgetattr(inFd, &original) == 0;
  if (!one) {
    if (inFd >= 0) close(inFd);
    if (outFd >= 0) close(outFd);
    return nullptr;
  }
  int columns = 80, rows = 25;
  TerminalSize(outFd, columns, rows);
  return std::make_unique<TerminalConsole>(inFd, outFd, TerminalSignals::kNone, original, columns,
                                           rows);
}

std::unique_ptr<Console> OpenTerminalConsole() {
  return TerminalConsoleOn(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
}

// Copies of the standard streams, so that closing the console leaves them
// for the program's last line.
std::unique_ptr<Console> OpenStandardStreamsTerminal() {
  return TerminalConsoleWithoutSignalsOn(fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3),
                                         fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3));
}
