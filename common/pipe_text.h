// Text with Telegard pipe colour codes: a bar and two characters. "00" to
// "15" set the foreground, "16" to "23" the background; every code is hidden.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class Console;

// A counted string of at most 255 characters that may hold codes.
using PipeText = std::string;
inline constexpr size_t kPipeTextMax = 255;

// Writes text (cut to 255 characters) with its codes applied; the colours it
// sets stay in force.
void WritePiped(Console& console, std::string_view text, bool endLine);

// The text without its codes; a backquote also starts a code here.
std::string VisibleText(std::string_view text);

// The colour a code's two characters name: 0-15 foreground, 16-23 background,
// -1 for anything else.
int PipeCodeColor(std::string_view code);

// Walks text by the rules of WritePiped, without a length limit: shown gets
// each non-empty stretch between codes, code the PipeCodeColor of each code
// in between (-1 included), in text order.
void SplitPiped(std::string_view text, const std::function<void(std::string_view)>& shown,
                const std::function<void(int)>& code);
