#include "common/console_flushing_disk.h"

#include "common/console.h"
#include "common/signals.h"

namespace {

class FlushingFile : public DiskFile {
 public:
  FlushingFile(std::unique_ptr<DiskFile> file, Console& console)
      : file_(std::move(file)), console_(console) {}

  long Read(uint8_t* buf, size_t n) override {
    console_.Flush();
    return file_->Read(buf, n);
  }
  long Write(const uint8_t* buf, size_t n) override {
    console_.Flush();
    return file_->Write(buf, n);
  }
  int Seek(uint64_t pos) override {
    console_.Flush();
    return file_->Seek(pos);
  }
  int Close() override {
    console_.Flush();
    return file_->Close();
  }
  int64_t Size() override { return file_->Size(); }

 private:
  std::unique_ptr<DiskFile> file_;
  Console& console_;
};

}  // namespace

int ConsoleFlushingDisk::Wrap(int code, std::unique_ptr<DiskFile>* out) {
  // An open the break key cut short (a FIFO that no one writes) is the
  // break, not a file that cannot be opened: nothing is said about the file.
  if (code != 0 && BreakRequested()) console_.EndWithBreak();
  if (code == 0) *out = std::make_unique<FlushingFile>(std::move(*out), console_);
  return code;
}

int ConsoleFlushingDisk::Stat(std::string_view name, FileStat* out) {
  console_.Flush();
  return disk_.Stat(name, out);
}

int ConsoleFlushingDisk::OpenExisting(std::string_view name, std::unique_ptr<DiskFile>* out) {
  console_.Flush();
  return Wrap(disk_.OpenExisting(name, out), out);
}

int ConsoleFlushingDisk::OpenForReading(std::string_view name, std::unique_ptr<DiskFile>* out) {
  console_.Flush();
  return Wrap(disk_.OpenForReading(name, out), out);
}

int ConsoleFlushingDisk::Create(std::string_view name, std::unique_ptr<DiskFile>* out) {
  console_.Flush();
  return Wrap(disk_.Create(name, out), out);
}

int ConsoleFlushingDisk::ReplaceWhole(std::string_view name, std::string_view content) {
  console_.Flush();
  return disk_.ReplaceWhole(name, content);
}

namespace {

// Each piece is a write the run may be stuck in.
class FlushingReplace : public PendingReplace {
 public:
  FlushingReplace(std::unique_ptr<PendingReplace> inner, Console& console)
      : inner_(std::move(inner)), console_(console) {}
  int Write(std::string_view piece) override {
    console_.Flush();
    return inner_->Write(piece);
  }
  int Commit() override { return inner_->Commit(); }

 private:
  std::unique_ptr<PendingReplace> inner_;
  Console& console_;
};

}  // namespace

int ConsoleFlushingDisk::StartReplace(std::string_view name, std::unique_ptr<PendingReplace>* out) {
  console_.Flush();
  std::unique_ptr<PendingReplace> inner;
  if (int code = disk_.StartReplace(name, &inner)) return code;
  *out = std::make_unique<FlushingReplace>(std::move(inner), console_);
  return 0;
}

int ConsoleFlushingDisk::WriteOutput(std::string_view name, std::string_view content) {
  console_.Flush();
  return disk_.WriteOutput(name, content);
}
