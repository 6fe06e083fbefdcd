#include "history/outputs_disk.h"

#include <algorithm>

#include "common/io_error.h"

bool OutputsDisk::IsOutput(std::string_view name) const {
  return std::find(outputs_.begin(), outputs_.end(), name) != outputs_.end();
}

int OutputsDisk::Opened(std::string_view name, int code) {
  FileStat st;
  if (code == 0 && inner_.Stat(name, &st) == 0 && (st.volume || st.fileId))
    inputs_.emplace_back(st.volume, st.fileId);
  return code;
}

bool OutputsDisk::IsInput(std::string_view name) {
  FileStat st;
  if (inner_.Stat(name, &st) != 0 || !(st.volume || st.fileId)) return false;
  return std::find(inputs_.begin(), inputs_.end(), std::pair(st.volume, st.fileId)) != inputs_.end();
}

int OutputsDisk::ReplaceWhole(std::string_view name, std::string_view content) {
  if (!IsOutput(name)) return reads_.ReplaceWhole(name, content);
  return IsInput(name) ? kAccessDenied : inner_.ReplaceWhole(name, content);
}

namespace {

// Asked once the output is written, before the new file takes the old one's
// place: whether its name has come to stand for an input meanwhile.
class OutputReplace : public PendingReplace {
 public:
  OutputReplace(std::unique_ptr<PendingReplace> inner, OutputsDisk& disk, std::string name)
      : inner_(std::move(inner)), disk_(disk), name_(std::move(name)) {}
  int Write(std::string_view piece) override { return inner_->Write(piece); }
  int Commit() override { return disk_.IsInput(name_) ? kAccessDenied : inner_->Commit(); }

 private:
  std::unique_ptr<PendingReplace> inner_;
  OutputsDisk& disk_;
  std::string name_;
};

}  // namespace

int OutputsDisk::StartReplace(std::string_view name, std::unique_ptr<PendingReplace>* out) {
  if (!IsOutput(name)) return reads_.StartReplace(name, out);
  std::unique_ptr<PendingReplace> inner;
  if (int code = inner_.StartReplace(name, &inner)) return code;
  *out = std::make_unique<OutputReplace>(std::move(inner), *this, std::string(name));
  return 0;
}
