// A disk that lets a run read and refuses it anything else: every open is
// noted with its result, every write, create and replace fails with access
// denied and is noted too, so a check can say what the run would have done.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/disk_interface.h"

// Thrown instead of an open that would wait for ever (a FIFO with no
// writer), so the check ends where the run would hang.
struct RunWouldBlock {
  std::string name;
};
inline constexpr int kNotOpenedWouldBlock = -1;

struct NotedOpen {
  std::string name;         // the DOS name as the run formed it
  bool forReading = false;  // a text file, opened for reading only
  int code = 0;             // 0 or the DOS code the open gave
};

class WatchingDisk : public DiskInterface {
 public:
  using Predicate = std::function<bool(std::string_view name)>;
  explicit WatchingDisk(DiskInterface& inner, Predicate wouldBlock = nullptr)
      : inner_(inner), wouldBlock_(std::move(wouldBlock)) {}

  // A look at a name is no open: the run may make it.
  int Stat(std::string_view name, FileStat* out) override { return inner_.Stat(name, out); }
  int OpenExisting(std::string_view name, std::unique_ptr<DiskFile>* out) override;
  int OpenForReading(std::string_view name, std::unique_ptr<DiskFile>* out) override;
  int Create(std::string_view name, std::unique_ptr<DiskFile>* out) override;
  int ReplaceWhole(std::string_view name, std::string_view content) override;
  int StartReplace(std::string_view name, std::unique_ptr<PendingReplace>* out) override;
  // Asks the disk below: a plan writes nothing.
  ReplacePlan PlanReplace(std::string_view name) override { return inner_.PlanReplace(name); }

  // The opens noted since the last ForgetOpens, which a reader that has
  // taken them calls so that a board of any size costs no more memory.
  const std::vector<NotedOpen>& Opens() const { return opens_; }
  void ForgetOpens() { forgotten_ += opens_.size(), opens_.clear(); }
  // Every open made, forgotten ones too.
  size_t OpensMade() const { return forgotten_ + opens_.size(); }
  // Names the run tried to create, replace or write to, all refused.
  const std::vector<std::string>& Refused() const { return refused_; }

 private:
  int Open(std::string_view name, bool forReading, std::unique_ptr<DiskFile>* out);
  DiskInterface& inner_;
  Predicate wouldBlock_;
  std::vector<NotedOpen> opens_;
  size_t forgotten_ = 0;
  std::vector<std::string> refused_;
};
