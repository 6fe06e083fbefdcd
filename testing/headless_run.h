// Running the programs as built from a test: shell command lines, a run
// without a terminal, a run as an unprivileged user, and the skips of a host
// that lacks what a test needs.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "testing/test_dir.h"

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

// Where a program StartHeadless starts reads and writes, each a path in
// dir or an absolute one: in may be a FIFO (HeadlessKeys) that the test
// writes into while the program runs.
struct HeadlessFiles {
  std::string in = "/dev/null", out = "out", err = "err";
};

// Starts command (a shell line, exec'd) without a terminal, in a session of
// its own, in dir: standard input, standard output and standard error as
// files names them (by default none, and dir's files "out" and "err").
// Its pid, for signals and waitpid.
inline pid_t StartHeadless(const std::string& dir, const std::string& command,
                           const HeadlessFiles& files = {}) {
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    if (chdir(dir.c_str()) != 0 || !freopen(files.in.c_str(), "r", stdin) ||
        !freopen(files.out.c_str(), "w", stdout) || !freopen(files.err.c_str(), "w", stderr))
      _exit(99);
    execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
    _exit(98);
  }
  return pid;
}

// Keys for a program StartHeadless started, typed while it runs: a FIFO
// outside the program's folder (Path(), for HeadlessFiles::in) whose
// writing end Open() holds until Close(), the end of the program's input.
class HeadlessKeys {
 public:
  HeadlessKeys() { mkfifo(Path().c_str(), 0600); }
  ~HeadlessKeys() { Close(); }
  std::string Path() const { return fifo_ / "keys"; }
  // Waits up to 10 s for the program to open its end.
  bool Open() {
    for (int i = 0; i < 1000 && fd_ < 0; ++i) {
      fd_ = open(Path().c_str(), O_WRONLY | O_NONBLOCK);
      if (fd_ < 0 && errno != ENXIO) return false;
      if (fd_ < 0) usleep(10000);
    }
    return fd_ >= 0 && fcntl(fd_, F_SETFL, 0) == 0;
  }
  // False when the program no longer reads (and no SIGPIPE ends the test).
  bool Send(const std::string& keys) {
    auto old = signal(SIGPIPE, SIG_IGN);
    bool sent = write(fd_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
    signal(SIGPIPE, old);
    return sent;
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  TestDir fifo_;
  int fd_ = -1;
};

// What a program run headless left: its exit status (128 and the signal's
// number when a signal ended it), its standard output and its standard error.
struct HeadlessRun {
  int status = -1;
  std::string out, err;
};

// Waits for a program StartHeadless started: its status as HeadlessRun
// gives it.
inline int WaitHeadless(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

namespace headless_detail {
// RunHeadless, with standard error into out when merged.
inline HeadlessRun Run(const std::string& dir, const std::string& program,
                       const std::optional<std::string>& in, bool merged) {
  TestDir scratch;
  std::string input = "/dev/null";
  if (in) {
    scratch.Write("in", *in);
    input = scratch / "in";
  }
  // Redirections first: those at the end of program come after them and win.
  std::string streams = "<" + ShellQuote(input) + " >" + ShellQuote(scratch / "out") +
                        (merged ? " 2>&1" : " 2>" + ShellQuote(scratch / "err"));
  std::string status =
      ShellOutput("cd " + ShellQuote(dir) + " && setsid " + streams + " " + program + "; echo $?");
  HeadlessRun r;
  if (!status.empty()) r.status = std::stoi(status);
  r.out = scratch.Read("out");
  r.err = scratch.Read("err");
  return r;
}
}  // namespace headless_detail

// Runs program (its path and any words after it: arguments, or env, timeout
// or kAsUnprivilegedUser in front) in dir, in a session of its own and so
// without a terminal, reading in (none: /dev/null). What it writes is kept
// outside dir. Redirections at the end of program (">/dev/full", "<FILE")
// take the place of these.
inline HeadlessRun RunHeadless(const std::string& dir, const std::string& program,
                               const std::optional<std::string>& in = std::nullopt) {
  return headless_detail::Run(dir, program, in, false);
}

// RunHeadless with standard error into standard output, both in the order
// they were written, as a screen shows them: out holds both, err is empty.
inline HeadlessRun RunHeadlessMerged(const std::string& dir, const std::string& program,
                                     const std::optional<std::string>& in = std::nullopt) {
  return headless_detail::Run(dir, program, in, true);
}

// Whether a program of that name is on the PATH.
inline bool HasProgram(const std::string& name) {
  return !ShellOutput("command -v " + name + " 2>/dev/null").empty();
}

// Put in front of a command line, runs it as a user whom read-only files and
// folders stop: nobody when the tests run as root, whom they do not stop,
// else the user running the tests, as they are. A test that uses it starts
// with SKIP_UNLESS_UNPRIVILEGED_RUN(). A program that nobody cannot reach (a
// clone in /root, mode 0700) runs from a copy in a folder of its own.
// AsUser(uid, gid) is the same for any user; only root may use it.
inline std::string AsUser(unsigned uid, unsigned gid) {
  return "sh -c 'as=\"setpriv --reuid=" + std::to_string(uid) + " --regid=" + std::to_string(gid) +
         " --clear-groups\" p=$1; shift; "
         "case $p in */*) ;; *) p=$(command -v \"$p\") ;; esac; "
         "if $as test -x \"$p\"; then exec $as \"$p\" \"$@\"; fi; "
         "d=$(mktemp -d) && cp \"$p\" \"$d/\" && chmod 755 \"$d\" || exit 126; "
         "$as \"$d/${p##*/}\" \"$@\"; s=$?; rm -rf \"$d\"; exit $s' as-user ";
}
inline const std::string kAsUnprivilegedUser = geteuid() != 0 ? "" : AsUser(65534, 65534);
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
