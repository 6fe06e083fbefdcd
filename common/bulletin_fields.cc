#include "common/bulletin_fields.h"

#include "common/pipe_text.h"

namespace {

// The name's bytes in that many visible columns, without the padding.
std::string NameBytes(std::string_view name, size_t columns) {
  if (VisibleText(name).size() <= columns) return std::string(name);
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

// A bar among the last two bytes starts a code that what follows would end.
bool EndsInsideCode(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '|') {
      if (i + 2 >= text.size()) return true;
      i += 2;
    }
  return false;
}

// The background that text leaves when the board shows it on black.
int BackgroundAfter(std::string_view text) {
  int background = 0;
  SplitPiped(text, [](std::string_view) {}, [&](int color) {
    if (color >= 16) background = color - 16;
  });
  return background;
}

}  // namespace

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

std::string Percentage(int64_t count, int64_t total) {
  if (total <= 0) return "  0.00";
  // No product can overflow: both halved alike until small enough.
  while (total > (int64_t{1} << 40)) count >>= 1, total >>= 1;
  // Hundredths, rounded to nearest with a half rounded up: whole numbers only.
  int64_t hundredths = (count * 20000 + total) / (2 * total);
  std::string cents = std::to_string(hundredths % 100);
  if (cents.size() < 2) cents = "0" + cents;
  return RightAligned(std::to_string(hundredths / 100) + "." + cents, 6);
}

bool NameLeavesBackground(std::string_view name, std::string_view nameColor, size_t columns) {
  std::string bytes = NameBytes(name, columns);
  if (EndsInsideCode("|" + std::string(nameColor) + bytes)) return false;
  return BackgroundAfter("|" + std::string(nameColor) + bytes) != 0;
}

std::string BoardNameField(std::string_view name, std::string_view nameColor, size_t columns) {
  std::string out = NameBytes(name, columns);
  size_t visible = VisibleText(out).size();
  if (NameLeavesBackground(name, nameColor, columns)) out += "|16";
  if (visible < columns) out.append(columns - visible, ' ');
  return out;
}
