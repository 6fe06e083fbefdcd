// A disk that first puts the console's pending output on the screen, so a
// sysop watching a run stuck in a file operation (a hung share, a FIFO) sees
// the step it is stuck in. The console still writes once per update otherwise.
// An open that fails because the break key cut it short ends the program
// with the break at once, as a failed read or write does.
#pragma once

#include "common/disk_interface.h"

class Console;

class ConsoleFlushingDisk : public DiskInterface {
 public:
  ConsoleFlushingDisk(DiskInterface& disk, Console& console) : disk_(disk), console_(console) {}

  int Stat(std::string_view name, FileStat* out) override;
  int OpenExisting(std::string_view name, std::unique_ptr<DiskFile>* out) override;
  int OpenForReading(std::string_view name, std::unique_ptr<DiskFile>* out) override;
  int Create(std::string_view name, std::unique_ptr<DiskFile>* out) override;
  int ReplaceWhole(std::string_view name, std::string_view content) override;
  int StartReplace(std::string_view name, std::unique_ptr<PendingReplace>* out) override;
  ReplacePlan PlanReplace(std::string_view name) override { return disk_.PlanReplace(name); }
  int WriteOutput(std::string_view name, std::string_view content) override;

 private:
  int Wrap(int code, std::unique_ptr<DiskFile>* out);

  DiskInterface& disk_;
  Console& console_;
};
