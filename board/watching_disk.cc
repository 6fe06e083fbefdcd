/*
 * Passes opens and reads through to the inner disk and notes each open with its code, while
 * writes, creates and replaces are noted by name and refused without reaching it. Opened files
 * come back wrapped, and the wrappers add to the disk's own refused_ list by reference, so they
 * must not outlive the WatchingDisk.
 */
#include "board/watching_disk.h"

#include "common/io_error.h"

namespace {

class ReadOnlyFile : public DiskFile {
 public:
  ReadOnlyFile(std::unique_ptr<DiskFile> inner, std::string name, std::vector<std::string>& refused)
      : inner_(std::move(inner)), name_(std::move(name)), refused_(refused) {}
  long Read(uint8_t* buf, size_t n) override { return inner_->Read(buf, n); }
  // A file call gives its error as a negated code, the disk's own methods as the plain one.
  long Write(const uint8_t*, size_t) override {
    refused_.push_back(name_);
    return -kAccessDenied;
  }
  int Seek(uint64_t pos) override { return inner_->Seek(pos); }
  int Close() override { return inner_->Close(); }
  int64_t Size() override { return inner_->Size(); }

 private:
  std::unique_ptr<DiskFile> inner_;
  std::string name_;
  std::vector<std::string>& refused_;
};

}  // namespace

int WatchingDisk::Open(std::string_view name, bool forReading, std::unique_ptr<DiskFile>* out) {
  // Asked before the inner open, which would hang; noted before the throw, so Opens() still shows
  // the name.
  if (wouldBlock_ && wouldBlock_(name)) {
    opens_.push_back({std::string(name), forReading, kNotOpenedWouldBlock});
    throw RunWouldBlock{std::string(name)};
  }
  std::unique_ptr<DiskFile> f;
  int code = forReading ? inner_.OpenForReading(name, &f) : inner_.OpenExisting(name, &f);
  opens_.push_back({std::string(name), forReading, code});
  // On failure *out keeps what it held.
  if (code == 0) *out = std::make_unique<ReadOnlyFile>(std::move(f), std::string(name), refused_);
  return code;
}

int WatchingDisk::OpenExisting(std::string_view name, std::unique_ptr<DiskFile>* out) {
  return Open(name, false, out);
}

int WatchingDisk::OpenForReading(std::string_view name, std::unique_ptr<DiskFile>* out) {
  return Open(name, true, out);
}

int WatchingDisk::Create(std::string_view name, std::unique_ptr<DiskFile>*) {
  refused_.emplace_back(name);
  return kAccessDenied;
}

int WatchingDisk::ReplaceWhole(std::string_view name, std::string_view) {
  refused_.emplace_back(name);
  return kAccessDenied;
}

// Refused before any of the content is made.
int WatchingDisk::StartReplace(std::string_view name, std::unique_ptr<PendingReplace>*) {
  return ReplaceWhole(name, {});
}
