// The bulletin as a picture of the PC screen, rendered from the ANSI export.
#pragma once

#include <string>
#include <string_view>

// Builds without the renderer say so instead of drawing.
extern const bool kHavePngPicture;

// The cells of a PNG picture in pixels: the VGA's 9 by 16, the ninth column
// of the line characters repeating their eighth so that lines join.
constexpr int kPictureCellWidth = 9, kPictureCellHeight = 16;

// Renders ansi (an ANSI file of 80 columns; an end-of-file byte ends it) in
// the IBM VGA font and the sixteen PC colours. Returns "" and fills png, or
// says why it failed.
std::string PngPicture(std::string_view ansi, std::string* png);
