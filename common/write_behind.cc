#include "common/write_behind.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "common/signals.h"

// Waits until done(state). Each side hands over a piece every few tens of
// microseconds, so it first looks for a while before it sleeps: waking a
// sleeping thread costs more than that on a virtual machine. The sleep is on
// a condition variable, whose waiter looks at the state under the mutex
// that each change passes through (Changed), so no change goes unseen.
template <class Done>
unsigned WriteBehind::Await(Done done) {
  constexpr auto kLook = std::chrono::microseconds(200);
  auto until = std::chrono::steady_clock::now() + kLook;
  for (unsigned n = 1;; ++n) {
    unsigned s = state_.load(std::memory_order_acquire);
    if (done(s)) return s;
    if (n % 256 == 0 && std::chrono::steady_clock::now() > until) break;
  }
  std::unique_lock<std::mutex> lock(sleep_);
  for (;;) {
    unsigned s = state_.load(std::memory_order_acquire);
    if (done(s)) return s;
    changed_.wait(lock);
  }
}

void WriteBehind::Changed() {
  { std::lock_guard<std::mutex> lock(sleep_); }
  changed_.notify_all();
}

WriteBehind::WriteBehind(Writer write, size_t bufferSize, bool onThread)
    : write_(std::move(write)), size_(bufferSize) {
  filling_.reserve(size_);
  if (!onThread) return;
  writing_.reserve(size_);
  try {
    writer_ = std::thread([this] { WriteLoop(); });
  } catch (const std::system_error&) {
    // No thread to be had (a unit's task limit, say): writes in place.
  }
}

WriteBehind::~WriteBehind() {
  if (writer_.joinable()) End(kEnding | kDropping);
}

int WriteBehind::Put(std::string_view piece) {
  while (!piece.empty()) {
    size_t n = std::min(piece.size(), size_ - filling_.size());
    filling_.append(piece.data(), n);
    piece.remove_prefix(n);
    if (filling_.size() == size_) HandOver();
  }
  return failed_.load(std::memory_order_relaxed);
}

int WriteBehind::Finish() {
  if (!filling_.empty()) HandOver();
  if (writer_.joinable()) End(kEnding);
  return failed_.load();
}

void WriteBehind::HandOver() {
  if (!writer_.joinable()) {
    if (!failed_.load(std::memory_order_relaxed))
      if (int code = write_(filling_)) failed_.store(code);
    filling_.clear();
    return;
  }
  {
    BlockingCall call;  // a write the system holds holds this wait
    Await([](unsigned s) { return !(s & kHanded); });
  }
  filling_.swap(writing_);
  filling_.clear();
  state_.fetch_or(kHanded, std::memory_order_release);
  Changed();
}

void WriteBehind::End(unsigned how) {
  state_.fetch_or(how, std::memory_order_release);
  Changed();
  BlockingCall call;
  writer_.join();
}

void WriteBehind::WriteLoop() {
  for (;;) {
    unsigned s = Await([](unsigned v) { return (v & (kHanded | kEnding)) != 0; });
    if (s & kHanded) {
      if (!(s & kDropping) && !failed_.load(std::memory_order_relaxed))
        if (int code = write_(writing_)) failed_.store(code);
      state_.fetch_and(~kHanded, std::memory_order_release);
      Changed();
      continue;
    }
    return;  // ending, and nothing handed
  }
}
