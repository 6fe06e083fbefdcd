// The disk of vornedal-history: it reads the board as the generator does and
// refuses every write, except the whole replace of the outputs it was asked
// for. An output that is a file the run reads (HISTORY.DAT given as the CSV's
// name, under another spelling or through a link) is refused too, with 5:
// a slip of the sysop's must not cost the board its history.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board/watching_disk.h"

class OutputsDisk : public DiskInterface {
 public:
  OutputsDisk(DiskInterface& inner, std::vector<std::string> outputs)
      : inner_(inner), reads_(inner), outputs_(std::move(outputs)) {}

  int OpenExisting(std::string_view name, std::unique_ptr<DiskFile>* out) override {
    return Opened(name, reads_.OpenExisting(name, out));
  }
  int OpenForReading(std::string_view name, std::unique_ptr<DiskFile>* out) override {
    return Opened(name, reads_.OpenForReading(name, out));
  }
  int Create(std::string_view name, std::unique_ptr<DiskFile>* out) override {
    return reads_.Create(name, out);
  }
  int ReplaceWhole(std::string_view name, std::string_view content) override;
  int StartReplace(std::string_view name, std::unique_ptr<PendingReplace>* out) override;
  // A plan writes nothing.
  ReplacePlan PlanReplace(std::string_view name) override { return inner_.PlanReplace(name); }
  int Stat(std::string_view name, FileStat* out) override { return reads_.Stat(name, out); }

  // What was refused: names the run tried to write that are not outputs.
  const std::vector<std::string>& Refused() const { return reads_.Refused(); }
  // Whether the file under name is one the run has opened to read.
  bool IsInput(std::string_view name);

 private:
  bool IsOutput(std::string_view name) const;
  // Notes the file a read opened, by its identity; returns code.
  int Opened(std::string_view name, int code);
  DiskInterface& inner_;
  WatchingDisk reads_;
  std::vector<std::string> outputs_;
  std::vector<std::pair<uint64_t, uint64_t>> inputs_;  // volume, file
};
