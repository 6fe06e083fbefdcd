// What every realisation of the disk (the real one of each host, the memory
// one) shares before its own work: the rule for a name no file can have.
// The host's calls end a name at its first NUL, so a name holding one would
// reach the file named by the part before it, which no record named. Such a
// name cannot be opened or created anywhere: its path is not found.
#pragma once

#include <string>
#include <string_view>

#include "common/disk_interface.h"
#include "common/io_error.h"

// Where name holds its first NUL, or std::string_view::npos.
inline size_t NulAt(std::string_view name) { return name.find('\0'); }

class DiskRealisation : public DiskInterface {
 public:
  int OpenExisting(std::string_view name, std::unique_ptr<DiskFile>* out) final {
    return NulAt(name) != name.npos ? kPathNotFound : DoOpenExisting(name, out);
  }
  int OpenForReading(std::string_view name, std::unique_ptr<DiskFile>* out) final {
    return NulAt(name) != name.npos ? kPathNotFound : DoOpenForReading(name, out);
  }
  int Stat(std::string_view name, FileStat* out) final {
    return NulAt(name) != name.npos ? kPathNotFound : DoStat(name, out);
  }
  int Create(std::string_view name, std::unique_ptr<DiskFile>* out) final {
    return NulAt(name) != name.npos ? kPathNotFound : DoCreate(name, out);
  }
  int ReplaceWhole(std::string_view name, std::string_view content) final {
    return NulAt(name) != name.npos ? kPathNotFound : DoReplaceWhole(name, content);
  }
  int ReplaceWholeFrom(std::string_view name, const ContentProducer& produce) final {
    return NulAt(name) != name.npos ? kPathNotFound : DoReplaceWholeFrom(name, produce);
  }
  ReplacePlan PlanReplace(std::string_view name) final {
    if (NulAt(name) == name.npos) return DoPlanReplace(name);
    ReplacePlan p;
    p.name = name;
    p.stop = ReplacePlan::kNameHoldsNul;
    p.code = kPathNotFound;
    return p;
  }
  int WriteOutput(std::string_view name, std::string_view content) final {
    return NulAt(name) != name.npos ? kPathNotFound : DoWriteOutput(name, content);
  }

 protected:
  // The realisation's own work, for names without a NUL.
  virtual int DoOpenExisting(std::string_view name, std::unique_ptr<DiskFile>* out) = 0;
  virtual int DoOpenForReading(std::string_view name, std::unique_ptr<DiskFile>* out) = 0;
  virtual int DoStat(std::string_view name, FileStat* out) = 0;
  virtual int DoCreate(std::string_view name, std::unique_ptr<DiskFile>* out) = 0;
  virtual int DoReplaceWhole(std::string_view name, std::string_view content) = 0;
  virtual int DoReplaceWholeFrom(std::string_view name, const ContentProducer& produce) = 0;
  virtual ReplacePlan DoPlanReplace(std::string_view name) = 0;
  virtual int DoWriteOutput(std::string_view name, std::string_view content) {
    return DoReplaceWhole(name, content);
  }
};
