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

int OutputsDisk::ReplaceWholeFrom(std::string_view name, const ContentProducer& produce) {
  if (!IsOutput(name)) return reads_.ReplaceWholeFrom(name, produce);
  // The CSV is made while HISTORY.DAT is read: asked once it is made, before
  // the new file takes the old one's place.
  return inner_.ReplaceWholeFrom(name, [&](const ContentSink& put) {
    if (int code = produce(put)) return code;
    return IsInput(name) ? kAccessDenied : 0;
  });
}
