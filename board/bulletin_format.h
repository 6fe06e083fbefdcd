// The pieces a bulletin layout is made of: CP437 line characters and the
// fields of numbers and names, each of a fixed number of columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// CP437 line characters.
inline constexpr char kBoxVertical = '\xB3', kBoxHorizontal = '\xC4';
inline constexpr char kBoxTopLeft = '\xDA', kBoxTopTee = '\xC2', kBoxTopRight = '\xBF';
inline constexpr char kBoxLeftTee = '\xC3', kBoxCross = '\xC5', kBoxRightTee = '\xB4';
inline constexpr char kBoxBottomLeft = '\xC0', kBoxBottomTee = '\xC1', kBoxBottomRight = '\xD9';
inline constexpr char kBulletinLineEnd[] = "\r\n";

// Spaces in front up to width; a wider text is written whole.
std::string RightAligned(std::string_view text, size_t width);
std::string RightAligned(int64_t value, size_t width);

// Spaces behind up to width; a wider text is written whole.
std::string Padded(std::string_view text, size_t width);

// count/total in per cent with two decimals, halves rounded up, in 6 columns;
// "  0.00" when total is 0 (SpeedBuckets::speedTotalZero).
std::string Percentage(uint16_t count, uint16_t total);

// The board's name in that many visible columns: padded with spaces,
// or cut after its last visible character that fits, with the codes before
// the cut kept.
std::string BoardNameField(std::string_view boardName, size_t columns = 30);
