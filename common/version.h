// Fixed texts of the program that appear on screen and in the bulletin.
#pragma once

inline constexpr char kVersion[] = "1.00";
inline constexpr char kReleaseDate[] = "07/14/96";
inline constexpr char kSubtitle[] = "Statistics bulletins for Telegard 3.0";
// Stands in the banner and in the bulletin's footer, which gives it 22 columns.
inline constexpr char kCreditText[] = "by the VORNEDAL team  ";
static_assert(sizeof(kCreditText) - 1 == 22, "the footer holds exactly 22 characters");
