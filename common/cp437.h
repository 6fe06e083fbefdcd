// Code page 437, the PC's character set, and its Unicode glyphs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The UTF-8 glyph a PC screen shows for byte.
const char* Cp437Glyph(uint8_t byte);

// The byte whose glyph is code point cp (32 to 255 only), or -1.
int Cp437FromCodePoint(uint32_t cp);

std::string Cp437ToUtf8(std::string_view text);
void AppendCp437AsUtf8(std::string& out, std::string_view text);
