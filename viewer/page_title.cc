#include "viewer/page_title.h"

#include "common/cp437.h"

namespace {

// The box as vornedal writes it: six spaces, then its lines in columns 7,
// 42 and 74; the board's name stands in line 19 from column 44, the date in
// line 20.
constexpr size_t kBoxTop = 1, kNameLine = 18, kDateLine = 19, kBoxBottom = 20;
constexpr size_t kLeftLine = 6, kMiddleLine = 41, kFieldStart = 43;
constexpr char kVertical = '\xb3', kTopLeft = '\xda', kBottomLeft = '\xc0';

std::string Shown(const ViewLine& line) {
  std::string text;
  for (const ViewPiece& piece : line.pieces) text += piece.text;
  return text;
}

bool StartsBox(const std::string& text, char corner) {
  return text.size() > kLeftLine && text.compare(0, kLeftLine, std::string(kLeftLine, ' ')) == 0 &&
         text[kLeftLine] == corner;
}

// The text between the middle line and the right one, without blanks
// around it; false when the row is not a row of the box.
bool Field(const std::string& text, std::string* out) {
  if (!StartsBox(text, kVertical) || text.size() <= kFieldStart || text[kMiddleLine] != kVertical ||
      text.back() != kVertical)
    return false;
  std::string field = text.substr(kFieldStart, text.size() - 1 - kFieldStart);
  size_t first = field.find_first_not_of(' ');
  size_t last = field.find_last_not_of(' ');
  *out = first == std::string::npos ? "" : field.substr(first, last - first + 1);
  return true;
}

// The name and the date fields of the box; false when the lines are no box.
bool BoxFields(const std::vector<ViewLine>& lines, std::string* name, std::string* date) {
  return lines.size() > kBoxBottom && StartsBox(Shown(lines[kBoxTop]), kTopLeft) &&
         StartsBox(Shown(lines[kBoxBottom]), kBottomLeft) && Field(Shown(lines[kNameLine]), name) &&
         Field(Shown(lines[kDateLine]), date);
}

}  // namespace

std::string BoxBoardName(const std::vector<ViewLine>& lines) {
  std::string name, date;
  return BoxFields(lines, &name, &date) ? Cp437ToUtf8(name) : "";
}

std::string PageTitle(const std::vector<ViewLine>& lines, std::string_view fallback) {
  std::string name, date;
  if (!BoxFields(lines, &name, &date) || (name.empty() && date.empty()))
    return std::string(fallback);
  std::string title = Cp437ToUtf8(name);
  if (!name.empty() && !date.empty()) title += ", ";
  return title + Cp437ToUtf8(date);
}
