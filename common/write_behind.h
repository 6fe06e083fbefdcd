// Writing that overlaps the making of what follows: pieces are gathered in
// one buffer while a thread of its own writes the buffer before, in order.
// For the real disk and standard output, where writing a long output costs
// as much as making it; the in-memory disk writes in place, so the tests
// that run on it stay on one thread. The writer's calls are not marked as
// blocking (one thread marks its calls, the main one): the main thread's
// waits for the writer are, so a write that the system holds still lets
// the break key end the program.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "common/usable_cpus.h"

inline constexpr size_t kWriteBehindBuffer = 16 * 1024;

class WriteBehind {
 public:
  // write: one piece out, 0 or the code of its failure. After a failure
  // nothing more is written.
  using Writer = std::function<int(std::string_view piece)>;
  // onThread false: each full buffer is written at once, as where the
  // process may run on one processor: there the two would only take turns,
  // each waiting out the other's look before it sleeps.
  explicit WriteBehind(Writer write, size_t bufferSize = kWriteBehindBuffer,
                       bool onThread = UsableCpus() > 1);
  // Waits for the piece being written; what Finish was not asked to write
  // is dropped.
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // 0, or the code of the first write that has failed so far.
  int Put(std::string_view piece);
  // Writes the rest and waits for it: 0, or the first failure's code.
  int Finish();

 private:
  void HandOver();
  void End(unsigned how);
  void WriteLoop();
  template <class Done>
  unsigned Await(Done done);
  void Changed();

  // The state both threads read: bits of kHanded (writing_ waits for the
  // writer), kEnding (no more pieces) and kDropping (nor the one handed).
  static constexpr unsigned kHanded = 1, kEnding = 2, kDropping = 4;
  std::atomic<unsigned> state_{0};
  std::atomic<int> failed_{0};
  std::mutex sleep_;  // for a side that has looked long enough and sleeps
  std::condition_variable changed_;
  Writer write_;
  size_t size_;
  std::string filling_, writing_;
  std::thread writer_;
};
