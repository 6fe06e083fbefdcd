// The disk of vornedal-history: it reads the board as the generator does and
// refuses every write, except the whole replace of the outputs it was asked
// for.
#pragma once

#include <string>
#include <vector>

#include "check/watching_disk.h"

class OutputsDisk : public DiskInterface {
 public:
  OutputsDisk(DiskInterface& inner, std::vector<std::string> outputs)
      : inner_(inner), reads_(inner), outputs_(std::move(outputs)) {}

  int OpenExisting(std::string_view name, std::unique_ptr<DiskFile>* out) override {
    return reads_.OpenExisting(name, out);
  }
  int OpenForReading(std::string_view name, std::unique_ptr<DiskFile>* out) override {
    return reads_.OpenForReading(name, out);
  }
  int Create(std::string_view name, std::unique_ptr<DiskFile>* out) override {
    return reads_.Create(name, out);
  }
  int ReplaceWhole(std::string_view name, std::string_view content) override;
  int ReplaceWholeFrom(std::string_view name, const ContentProducer& produce) override;
  // A plan writes nothing.
  ReplacePlan PlanReplace(std::string_view name) override { return inner_.PlanReplace(name); }
  int Stat(std::string_view name, FileStat* out) override { return reads_.Stat(name, out); }

  // What was refused: names the run tried to write that are not outputs.
  const std::vector<std::string>& Refused() const { return reads_.Refused(); }

 private:
  bool IsOutput(std::string_view name) const;
  DiskInterface& inner_;
  WatchingDisk reads_;
  std::vector<std::string> outputs_;
};
