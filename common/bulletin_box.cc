/*
 * Builds the rows and rules of a box as byte strings. Each BulletinLine call adds to the bytes
 * and, for what is shown, to the width, and returns the line so that calls chain; BoxRule and
 * BoxRow assemble such lines and end them with CR LF.
 */
#include "common/bulletin_box.h"

#include "common/pipe_text.h"

BulletinLine& BulletinLine::Code(std::string_view color) {
  bytes += '|';
  bytes += color;
  return *this;
}

BulletinLine& BulletinLine::Text(std::string_view text) {
  bytes += text;
  width += text.size();
  return *this;
}

BulletinLine& BulletinLine::Piped(std::string_view text) {
  bytes += text;
  // Codes go into the bytes but not the width: "|14Name" adds 7 bytes and 4 columns.
  width += VisibleText(text).size();
  return *this;
}

BulletinLine& BulletinLine::PadTo(size_t columns) {
  // The test also keeps the unsigned subtraction from wrapping when the line is already wider.
  if (width < columns) Text(std::string(columns - width, ' '));
  return *this;
}

BulletinLine& BulletinLine::Vertical(std::string_view border) {
  return Code(border).Text(std::string(1, kBoxVertical));
}

BulletinLine& BulletinLine::Append(const BulletinLine& more) {
  bytes += more.bytes;
  width += more.width;
  return *this;
}

std::string BoxRule(const BulletinBox& box, std::string_view border, char left, char middle,
                    char right) {
  BulletinLine line;
  line.Text(box.indent).Code(border).Text(std::string(1, left));
  if (middle) {
    line.Text(std::string(box.left, kBoxHorizontal)).Text(std::string(1, middle));
    line.Text(std::string(box.right, kBoxHorizontal));
  } else {
    // The run covers the column a middle tee would take: panels of 34 and 31 give 66 characters,
    // so both kinds of rule end in the same column.
    line.Text(std::string(box.Inner(), kBoxHorizontal));
  }
  return line.Text(std::string(1, right)).bytes + kBulletinLineEnd;
}

std::string BoxRow(const BulletinBox& box, std::string_view border, const BulletinLine& inside) {
  BulletinLine line;
  line.Text(box.indent).Vertical(border).Append(inside).Vertical(border);
  return line.bytes + kBulletinLineEnd;
}
