#include "board/bulletin_format.h"

#include "common/pipe_text.h"

std::string RightAligned(std::string_view text, size_t width) {
  std::string s;
  if (text.size() < width) s.assign(width - text.size(), ' ');
  return s.append(text);
}

std::string RightAligned(int64_t value, size_t width) {
  return RightAligned(std::to_string(value), width);
}

std::string Padded(std::string_view text, size_t width) {
  std::string s(text);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string Percentage(uint16_t count, uint16_t total) {
  if (total == 0) return "  0.00";
  // Hundredths, rounded to nearest with a half rounded up: whole numbers only.
  uint64_t hundredths = (uint64_t{count} * 20000 + total) / (uint64_t{total} * 2);
  std::string cents = std::to_string(hundredths % 100);
  if (cents.size() < 2) cents.insert(0, "0");
  return RightAligned(std::to_string(hundredths / 100) + "." + cents, 6);
}

std::string BoardNameField(std::string_view name, size_t columns) {
  size_t visible = VisibleText(name).size();
  if (visible <= columns) return std::string(name) + std::string(columns - visible, ' ');
  // Cut after the last visible character that fits; a code counts as the
  // bar and the two characters after it, as VisibleText takes it.
  std::string out;
  size_t shown = 0;
  for (size_t i = 0; i < name.size() && shown < columns; ++i) {
    if (name[i] == '|' || name[i] == '`') {
      out.append(name.substr(i, 3));
      i += 2;
    } else {
      out.push_back(name[i]);
      ++shown;
    }
  }
  return out;
}
