#include "common/terminal_console-posix.h"
#include "common/terminal_console.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include "common/console.h"
#include "common/program.h"
#include "common/signals.h"

namespace {

// A console on a fresh pseudo-terminal; the test reads what it sends and
// types at it through the master side.
struct Pty {
  int master = -1, slave = -1;  // slave: a second handle, the console owns its own
  std::unique_ptr<Console> console;

  explicit Pty(unsigned short cols = 80, unsigned short rows = 25,
               TerminalSignals signals = TerminalSignals::kSent) {
    winsize ws{rows, cols, 0, 0};
    int fd;
    if (openpty(&master, &fd, nullptr, nullptr, &ws) != 0) return;
    slave = dup(fd);
    console = signals == TerminalSignals::kSent ? TerminalConsoleOn(fd)
                                                : TerminalConsoleWithoutSignalsOn(fd, dup(fd));
  }
  // The terminal takes a new size; no signal tells of it.
  void Resize(unsigned short cols, unsigned short rows) {
    winsize ws{rows, cols, 0, 0};
    ASSERT_EQ(ioctl(master, TIOCSWINSZ, &ws), 0);
  }
  ~Pty() {
    console.reset();
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }

  // What the terminal received, once there are at least n bytes (or after a
  // generous wait).
  std::string Received(size_t n) {
    std::string got;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (got.size() < n && std::chrono::steady_clock::now() < end) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char buf[4096];
      ssize_t k = read(master, buf, sizeof buf);
      if (k <= 0) break;
      got.append(buf, k);
    }
    return got;
  }
  // Types bytes and waits until the terminal holds them as input.
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int queued = 0;
    while (ioctl(slave, FIONREAD, &queued) == 0 && queued < int(bytes.size()) &&
           std::chrono::steady_clock::now() < end)
      usleep(1000);
  }
};

TEST(TerminalConsole, SendsWhatTheModelHolds) {
  struct Case {
    const char* name;
    std::function<void(Console&)> calls;
    std::string sent;
  } cases[] = {
      {"no colour until the program sets one, then only changes",
       [](Console& c) {
         c.Write("a");
         c.SetForeground(9);
         c.Write("b");
         c.SetForeground(9);
         c.Write("c");
         c.SetBackground(4);
         c.SetForeground(15);
         c.Write("d");
       },
       "a\x1b[94mbc\x1b[97;41md"},
      {"after the last column the cursor is moved on at once",
       [](Console& c) {
         c.Write(std::string(80, 'x'));
         c.EndLine();
       },
       std::string(80, 'x') + "\r\n\r\n"},
      {"a line feed that scrolls fills the new row in the current colours",
       [](Console& c) {
         c.GoTo(1, 25);
         c.SetBackground(1);
         c.Write("\n");
       },
       "\x1b[25;1H\x1b[44m\n"},
      {"clears in the current colours",
       [](Console& c) {
         c.SetBackground(2);
         c.ClearScreen();
         c.ClearToEndOfLine();
       },
       "\x1b[42m\x1b[2J\x1b[H\x1b[K"},
      {"go to outside the screen sends nothing",
       [](Console& c) {
         c.GoTo(81, 1);
         c.GoTo(1, 0);
         c.GoTo(3, 2);
       },
       "\x1b[2;3H"},
      {"backspace in column 1 sends nothing; a beep is sent",
       [](Console& c) { c.Write("\ba\b\a"); }, "a\b\a"},
      {"CP437 as UTF-8, the glyphs of control bytes included",
       [](Console& c) { c.Write("\xC9\xCD\x82\x01\x7F"); }, "╔═é☺⌂"},
      {"cursor", [](Console& c) { c.HideCursor(); c.ShowCursor(); }, "\x1b[?25l\x1b[?25h"},
  };
  for (const Case& c : cases) {
    Pty pty;
    ASSERT_TRUE(pty.console) << "no pseudo-terminal";
    c.calls(*pty.console);
    pty.console->Shutdown();
    std::string restore = "\x1b[0m\x1b[?25h";
    EXPECT_EQ(pty.Received(c.sent.size() + restore.size()), c.sent + restore) << c.name;
  }
}

TEST(TerminalConsole, OutputWaitsForAKeyReadOrPause) {
  Pty pty;
  ASSERT_TRUE(pty.console);
  pty.console->Write("abc");
  ASSERT_EQ(write(pty.slave, "M", 1), 1);  // reaches the terminal before "abc"
  pty.Type("k");
  EXPECT_EQ(pty.console->ReadKey(), 'k');
  EXPECT_EQ(pty.Received(4), "Mabc");
}

// Either kind of terminal: raw while open, then as it was. Only the
// controlling terminal's Ctrl-C makes a signal.
TEST(TerminalConsole, RawModeWhileOpenThenTheOriginalSettings) {
  for (TerminalSignals signals : {TerminalSignals::kSent, TerminalSignals::kNone}) {
    bool sent = signals == TerminalSignals::kSent;
    SCOPED_TRACE(sent ? "signals sent" : "no signals");
    termios before, during, after;
    Pty pty;
    ASSERT_TRUE(pty.console);
    pty.console.reset();
    ASSERT_EQ(tcgetattr(pty.slave, &before), 0);
    pty.console = sent ? TerminalConsoleOn(dup(pty.slave))
                       : TerminalConsoleWithoutSignalsOn(dup(pty.slave), dup(pty.slave));
    ASSERT_TRUE(pty.console);
    ASSERT_EQ(tcgetattr(pty.slave, &during), 0);
    EXPECT_EQ(during.c_lflag & (ECHO | ICANON), 0u);
    EXPECT_EQ((during.c_lflag & ISIG) != 0, sent);  // Ctrl-C comes as SIGINT, or as byte 3
    EXPECT_EQ(during.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(during.c_oflag & OPOST, 0u);
    if (sent) {
      EXPECT_EQ(during.c_cc[VINTR], 3);
      EXPECT_EQ(during.c_cc[VQUIT], _POSIX_VDISABLE);
      EXPECT_EQ(during.c_cc[VSUSP], _POSIX_VDISABLE);
    }
    pty.console->Shutdown();
    ASSERT_EQ(tcgetattr(pty.slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(0, memcmp(after.c_cc, before.c_cc, sizeof before.c_cc));
  }
}

TEST(TerminalConsole, ScreenSizeFromTheTerminal) {
  Pty wide(100, 30);
  ASSERT_TRUE(wide.console);
  EXPECT_EQ(wide.console->Model().columns, 100);
  EXPECT_EQ(wide.console->Model().rows, 30);
  Pty unknown(0, 0);
  ASSERT_TRUE(unknown.console);
  EXPECT_EQ(unknown.console->Model().columns, 80);
  EXPECT_EQ(unknown.console->Model().rows, 25);
}

TEST(TerminalConsole, BreakDiscardsKeysTypedAhead) {
  Pty pty;
  ASSERT_TRUE(pty.console);
  pty.Type("abc");
  RequestBreak();
  try {
    pty.console->Write("x");
    ADD_FAILURE() << "no break";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, 255);
  }
  pty.console->Pause(0);
  EXPECT_EQ(pty.Received(5), "x^C\r\n");
  pty.Type("z");
  EXPECT_EQ(pty.console->ReadKey(), 'z');
}

TEST(TerminalConsole, ClosedTerminalEndsTheProgramWithoutHanging) {
  Pty pty;
  ASSERT_TRUE(pty.console);
  close(pty.master);
  pty.master = -1;
  pty.console->Write(std::string(100000, 'x'));
  pty.console->Pause(0);
  EXPECT_THROW(pty.console->ReadKey(), ProgramExit);
  ClearBreak();
  pty.console->Shutdown();
}

TEST(TerminalConsole, SizeChangeReachesTheKeyReader) {
  Pty pty;
  ASSERT_TRUE(pty.console);
  auto resize = [&](unsigned short cols, unsigned short rows) {
    winsize ws{rows, cols, 0, 0};
    ASSERT_EQ(ioctl(pty.master, TIOCSWINSZ, &ws), 0);
    raise(SIGWINCH);  // the kernel sends it only to the terminal's own processes
  };
  // While the program waits for a key.
  std::thread later([&] {
    usleep(50000);
    resize(60, 20);
  });
  EXPECT_EQ(pty.console->ReadKey(), Console::kResized);
  later.join();
  EXPECT_EQ(pty.console->Model().columns, 60);
  EXPECT_EQ(pty.console->Model().rows, 20);

  // Between a special key's two halves: after them.
  pty.Type("\x1b[A");
  EXPECT_EQ(pty.console->ReadKey(), 0);
  resize(100, 30);
  EXPECT_EQ(pty.console->ReadKey(), 72);
  EXPECT_EQ(pty.console->ReadKey(), Console::kResized);
  EXPECT_EQ(pty.console->Model().columns, 100);

  // Back to a size it had, or several changes at once: one report.
  resize(80, 25);
  resize(100, 30);
  pty.Type("z");
  EXPECT_EQ(pty.console->ReadKey(), Console::kResized);
  EXPECT_EQ(pty.console->ReadKey(), 'z');
}

// The time spent waiting for a key does not count towards the flush of a
// long run's progress: a screen drawn after a key goes out in one write.
TEST(TerminalConsole, ScreenDrawnAfterAKeyWaitsForTheNextRead) {
  Pty pty;
  ASSERT_TRUE(pty.console);
  std::thread later([&] {
    usleep(150000);
    EXPECT_EQ(write(pty.master, "k", 1), 1);
  });
  EXPECT_EQ(pty.console->ReadKey(), 'k');
  later.join();
  pty.console->Write("one\r\ntwo\r\n");
  pollfd p{pty.master, POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 20), 0);
  pty.console->Pause(0);
  EXPECT_EQ(pty.Received(10), "one\r\ntwo\r\n");
}

// Byte 3 is the break key where no signal comes: in a key wait and in a
// pause, which other keys outlast.
TEST(TerminalConsole, WithoutSignalsByteThreeBreaks) {
  {
    Pty pty(80, 25, TerminalSignals::kNone);
    ASSERT_TRUE(pty.console);
    pty.Type("a\x03" "b");
    EXPECT_EQ(pty.console->ReadKey(), 'a');
    try {
      pty.console->ReadKey();
      ADD_FAILURE() << "no break";
    } catch (const ProgramExit& e) {
      EXPECT_EQ(e.status, 255);
    }
    pty.console->Shutdown();
    EXPECT_EQ(pty.Received(14), "^C\r\n\x1b[0m\x1b[?25h");
  }
  {
    Pty pty(80, 25, TerminalSignals::kNone);
    ASSERT_TRUE(pty.console);
    pty.Type("ab");
    pty.console->Pause(20);
    EXPECT_EQ(pty.console->ReadKey(), 'a');
    EXPECT_EQ(pty.console->ReadKey(), 'b');
    pty.Type("c\x03" "d");
    pty.console->Pause(600000);  // ended by the break, or the test never ends
    EXPECT_THROW(pty.console->Write("x"), ProgramExit);
    pty.Type("z");
    EXPECT_EQ(pty.console->ReadKey(), 'z');  // what came before the break is gone
  }
}

// Where no SIGWINCH comes, the key wait itself sees the new size: before it
// starts and while it waits. A size that is the model's is no change.
TEST(TerminalConsole, WithoutSignalsTheSizeIsLookedAtAgain) {
  Pty pty(80, 25, TerminalSignals::kNone);
  ASSERT_TRUE(pty.console);
  pty.Resize(60, 20);
  EXPECT_EQ(pty.console->ReadKey(), Console::kResized);
  EXPECT_EQ(pty.console->Model().columns, 60);
  EXPECT_EQ(pty.console->Model().rows, 20);

  std::thread later([&] {
    usleep(50000);
    pty.Resize(100, 30);
  });
  EXPECT_EQ(pty.console->ReadKey(), Console::kResized);
  later.join();
  EXPECT_EQ(pty.console->Model().columns, 100);
  EXPECT_EQ(pty.console->Model().rows, 30);

  pty.Resize(100, 30);
  pty.Type("z");
  EXPECT_EQ(pty.console->ReadKey(), 'z');
}

TEST(TerminalConsole, NoTerminalNoConsole) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  EXPECT_EQ(TerminalConsoleOn(p[0]), nullptr);
  close(p[1]);

  // Without signals, the keys and the screen must be one terminal.
  Pty one, other;
  ASSERT_TRUE(one.console && other.console);
  ASSERT_EQ(pipe(p), 0);
  const std::pair<int, int> refused[] = {
      {p[0], dup(one.slave)}, {dup(one.slave), p[1]}, {dup(one.slave), dup(other.slave)}};
  for (auto [in, out] : refused) {
    EXPECT_EQ(TerminalConsoleWithoutSignalsOn(in, out), nullptr) << in << " " << out;
    EXPECT_EQ(fcntl(in, F_GETFD), -1);  // both closed
    EXPECT_EQ(fcntl(out, F_GETFD), -1);
  }
}

}  // namespace
