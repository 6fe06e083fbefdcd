#include "history/outputs_disk.h"

#include <algorithm>

bool OutputsDisk::IsOutput(std::string_view name) const {
  return std::find(outputs_.begin(), outputs_.end(), name) != outputs_.end();
}

int OutputsDisk::ReplaceWhole(std::string_view name, std::string_view content) {
  return IsOutput(name) ? inner_.ReplaceWhole(name, content) : reads_.ReplaceWhole(name, content);
}

int OutputsDisk::ReplaceWholeFrom(std::string_view name, const ContentProducer& produce) {
  return IsOutput(name) ? inner_.ReplaceWholeFrom(name, produce)
                        : reads_.ReplaceWholeFrom(name, produce);
}
