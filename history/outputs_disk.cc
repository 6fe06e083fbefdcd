#include "history/outputs_disk.h"

#include <algorithm>

int OutputsDisk::ReplaceWhole(std::string_view name, std::string_view content) {
  if (std::find(outputs_.begin(), outputs_.end(), name) == outputs_.end())
    return reads_.ReplaceWhole(name, content);
  return inner_.ReplaceWhole(name, content);
}
