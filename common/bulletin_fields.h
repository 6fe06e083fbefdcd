// The fields a bulletin's rows are made of, each of a fixed number of
// columns: numbers, texts, shares and the board's name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Spaces in front up to width; a wider text is written whole.
std::string RightAligned(std::string_view text, size_t width);
std::string RightAligned(int64_t value, size_t width);

// Spaces behind up to width; a wider text is written whole.
std::string Padded(std::string_view text, size_t width);

// count of total in per cent with two decimals, halves rounded up, in 6
// columns; "  0.00" when total is 0 or less (no division).
std::string Percentage(int64_t count, int64_t total);

// The board's name in that many visible columns: padded with spaces, or
// cut after its last visible character that fits, with the codes before
// the cut kept. Where "|" + nameColor and the name leave a background
// other than black, "|16" follows the name's bytes, so the padding and
// what comes after are on black; not after a name that ends inside a code,
// which would take the bar in.
std::string BoardNameField(std::string_view boardName, std::string_view nameColor,
                           size_t columns = 30);

// Whether BoardNameField puts "|16" after this name.
bool NameLeavesBackground(std::string_view boardName, std::string_view nameColor,
                          size_t columns = 30);
