// The box both bulletins are drawn in: CP437 line characters, lines built
// from texts and colour codes with the columns they show, rules and rows
// of one or two panels. A colour is a ColorCode as stored; the bar in front
// of it is written here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// CP437 line characters.
inline constexpr char kBoxVertical = '\xB3', kBoxHorizontal = '\xC4';
inline constexpr char kBoxTopLeft = '\xDA', kBoxTopTee = '\xC2', kBoxTopRight = '\xBF';
inline constexpr char kBoxLeftTee = '\xC3', kBoxCross = '\xC5', kBoxRightTee = '\xB4';
inline constexpr char kBoxBottomLeft = '\xC0', kBoxBottomTee = '\xC1', kBoxBottomRight = '\xD9';
inline constexpr char kBulletinLineEnd[] = "\r\n";

// A line being put together, with the columns it shows so far.
struct BulletinLine {
  std::string bytes;
  size_t width = 0;

  BulletinLine& Code(std::string_view color);  // a bar and the colour
  BulletinLine& Text(std::string_view text);   // shown as it is, no bar in it
  BulletinLine& Piped(std::string_view text);  // may hold codes
  BulletinLine& PadTo(size_t columns);         // spaces up to there; never cuts
  BulletinLine& Vertical(std::string_view border);  // a panel's right edge
  BulletinLine& Append(const BulletinLine& more);
};

// Where a box stands: the spaces before it and its two panels' widths
// between the vertical lines (a row of one panel spans both and the line
// between them).
struct BulletinBox {
  std::string_view indent;
  size_t left, right;
  constexpr size_t Inner() const { return left + 1 + right; }
};

// The statistics bulletin's box, in columns 7 to 74.
inline constexpr BulletinBox kStatisticsBox{"      ", 34, 31};

// A horizontal rule: the corners or tees at both ends and, unless middle
// is 0, where the panels meet.
std::string BoxRule(const BulletinBox& box, std::string_view border, char left, char middle,
                    char right);

// A row: the vertical lines around the inside as it is (it is not padded,
// so a figure too wide moves the right border, as the bulletin's layout
// wants), and the line end.
std::string BoxRow(const BulletinBox& box, std::string_view border, const BulletinLine& inside);
