#include "common/headless_console.h"

#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "common/cp437.h"
#include "common/signals.h"
#include "common/terminal_safe.h"

HeadlessConsole::HeadlessConsole(int inFd, int outFd) : in_(inFd), outFd_(outFd) {
  SetBreakOutput(outFd, "^C\n");
}

HeadlessConsole::HeadlessConsole(int inFd, int outFd, std::string quietName)
    : HeadlessConsole(inFd, outFd) {
  quietName_ = std::move(quietName);
  quiet_ = true;
}

void HeadlessConsole::EmitLine() {
  dirty_ = false;
  if (quiet_) return;
  pending_ += Cp437ToUtf8(Trimmed(model_, model_.row));
  pending_ += '\n';
}

void HeadlessConsole::Notice(std::string_view plainText) {
  if (!quiet_) return;  // its screen line went out already
  pending_ += quietName_ + ": " + Cp437ToUtf8(TerminalSafe(plainText, QuotedBytes::kCp437)) + "\n";
}

void HeadlessConsole::Flush() {
  size_t done = 0;
  while (done < pending_.size()) {
    ssize_t n = write(outFd_, pending_.data() + done, pending_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // nobody is reading; the run goes on
    done += n;
  }
  pending_.clear();
}

void HeadlessConsole::DoWrite(std::string_view text) {
  for (unsigned char ch : text) {
    switch (ch) {
      case 10:
        EmitLine();
        model_.Put(ch);
        break;
      case 13: case 8: case 7:
        model_.Put(ch);
        break;
      default:
        dirty_ = true;
        if (model_.col == model_.columns) {
          // The row is emitted whole before the wrap can scroll it away.
          model_.At(model_.col, model_.row) =
              Cell{ch, static_cast<uint8_t>(model_.fg), static_cast<uint8_t>(model_.bg)};
          EmitLine();
          model_.col = 1;
          model_.LineFeed();
        } else {
          model_.Put(ch);
        }
    }
  }
  if (pending_.size() > 4096) Flush();
}

void HeadlessConsole::ClearScreen() {
  if (dirty_) EmitLine();
  model_.Clear();
}

void HeadlessConsole::ClearToEndOfLine() { model_.ClearToEndOfLine(); }

void HeadlessConsole::GoTo(int column, int row) {
  if (row != model_.row && dirty_ && column >= 1 && column <= model_.columns && row >= 1 &&
      row <= model_.rows)
    EmitLine();
  model_.GoTo(column, row);
}

void HeadlessConsole::Pause(int milliseconds) {
  Flush();
  timespec t{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (nanosleep(&t, &t) != 0 && errno == EINTR && !BreakRequested()) {
  }
}

int HeadlessConsole::DoReadKey() {
  Flush();
  int k = decoder_.Next(in_);
  if (k < 0) {
    RequestBreak();
    return -1;
  }
  return k;
}

void HeadlessConsole::Shutdown() {
  if (dirty_) EmitLine();
  Flush();
}
