// What every realisation of the disk (the real one of each host, the memory
// one) shares before its own work: the rule for a name no file can have.
// The host's calls end a name at its first NUL, so a name holding one would
// reach the file named by the part before it, which no record named. Such a
// name, or a host path made of one, cannot be opened, created or looked at
// anywhere: its path is not found.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/disk_interface.h"
#include "common/io_error.h"

// Where name holds its first NUL, or std::string_view::npos.
inline size_t NulAt(std::string_view name) { return name.find('\0'); }

class DiskRealisation : public DiskInterface {
 public:
  int OpenExisting(std::string_view name, std::unique_ptr<DiskFile>* out) final {
    return Cut(name) ? kPathNotFound : DoOpenExisting(name, out);
  }
  int OpenForReading(std::string_view name, std::unique_ptr<DiskFile>* out) final {
    return Cut(name) ? kPathNotFound : DoOpenForReading(name, out);
  }
  int Stat(std::string_view name, FileStat* out) final {
    return Cut(name) ? kPathNotFound : DoStat(name, out);
  }
  int Create(std::string_view name, std::unique_ptr<DiskFile>* out) final {
    return Cut(name) ? kPathNotFound : DoCreate(name, out);
  }
  int ReplaceWhole(std::string_view name, std::string_view content) final {
    return Cut(name) ? kPathNotFound : DoReplaceWhole(name, content);
  }
  int StartReplace(std::string_view name, std::unique_ptr<PendingReplace>* out) final {
    return Cut(name) ? kPathNotFound : DoStartReplace(name, out);
  }
  ReplacePlan PlanReplace(std::string_view name) final {
    if (!Cut(name)) return DoPlanReplace(name);
    ReplacePlan p;
    p.name = name;
    p.stop = ReplacePlan::kNameHoldsNul;
    p.code = kPathNotFound;
    return p;
  }
  int WriteOutput(std::string_view name, std::string_view content) final {
    return Cut(name) ? kPathNotFound : DoWriteOutput(name, content);
  }
  ResolvedPath Locate(std::string_view name) final {
    if (!Cut(name)) return DoLocate(name);
    ResolvedPath r;
    r.error = kPathNotFound;
    return r;
  }
  int ListFolder(std::string_view folder, std::vector<std::string>* names) final {
    if (Cut(folder)) names->clear();
    return Cut(folder) ? kPathNotFound : DoListFolder(folder, names);
  }
  int ReadLink(std::string_view path, std::string* target) final {
    return Cut(path) ? kPathNotFound : DoReadLink(path, target);
  }
  int LookAt(std::string_view path, HostEntry* out) final {
    return Cut(path) ? kPathNotFound : DoLookAt(path, out);
  }
  int Permits(std::string_view path, std::string_view bits) final {
    return Cut(path) ? kPathNotFound : DoPermits(path, bits);
  }
  std::string RealPath(std::string_view path) final { return Cut(path) ? "" : DoRealPath(path); }
  ReplacePlan::Stop WalkTo(std::string_view name, PlanFacts* facts) final {
    return Cut(name) ? ReplacePlan::kNameHoldsNul : DoWalkTo(name, facts);
  }

 protected:
  // The realisation's own work, for names without a NUL; the looks default
  // to those of a disk that shows no host (DiskInterface).
  virtual int DoOpenExisting(std::string_view name, std::unique_ptr<DiskFile>* out) = 0;
  virtual int DoOpenForReading(std::string_view name, std::unique_ptr<DiskFile>* out) = 0;
  virtual int DoStat(std::string_view name, FileStat* out) = 0;
  virtual int DoCreate(std::string_view name, std::unique_ptr<DiskFile>* out) = 0;
  virtual int DoReplaceWhole(std::string_view name, std::string_view content) = 0;
  virtual int DoStartReplace(std::string_view name, std::unique_ptr<PendingReplace>* out) = 0;
  virtual ReplacePlan DoPlanReplace(std::string_view name) = 0;
  virtual int DoWriteOutput(std::string_view name, std::string_view content) {
    return DoReplaceWhole(name, content);
  }
  virtual ResolvedPath DoLocate(std::string_view name) { return DiskInterface::Locate(name); }
  virtual int DoListFolder(std::string_view folder, std::vector<std::string>* names) {
    return DiskInterface::ListFolder(folder, names);
  }
  virtual int DoReadLink(std::string_view path, std::string* target) {
    return DiskInterface::ReadLink(path, target);
  }
  virtual int DoLookAt(std::string_view path, HostEntry* out) {
    return DiskInterface::LookAt(path, out);
  }
  virtual int DoPermits(std::string_view path, std::string_view bits) {
    return DiskInterface::Permits(path, bits);
  }
  virtual std::string DoRealPath(std::string_view path) { return DiskInterface::RealPath(path); }
  virtual ReplacePlan::Stop DoWalkTo(std::string_view name, PlanFacts* facts) {
    return DiskInterface::WalkTo(name, facts);
  }

 private:
  static bool Cut(std::string_view name) { return NulAt(name) != name.npos; }
};
