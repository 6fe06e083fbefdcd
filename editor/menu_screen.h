// The editor's screen: the menu of rows 1 to 11, the prompts below it, and
// what is redrawn after each command. Everything is drawn at the cursor.
#pragma once

#include <string_view>

#include "common/settings.h"

class Console;

// The editor's own colours; it never sets a background of its own.
inline constexpr int kBracketColor = 1;
inline constexpr int kItemTextColor = 7;
inline constexpr int kKeyColor = 9;
inline constexpr int kPromptColor = 9;
inline constexpr int kAnswerColor = 15;

inline constexpr int kCommandRow = 13;
inline constexpr int kInputRow = 15;
inline constexpr int kPaletteRow = 16;

inline constexpr char kCommandPrompt[] = "Command (A-Q): ";

// Clears the screen and draws the title, the items and every value.
void DrawMenuScreen(Console& console, const BulletinSettings& settings);

// One item: the key letter between the pair's marks, a space, the rest of
// the text. The current colour stays textColor.
void DrawMenuItem(Console& console, int bracketColor, int keyColor, int textColor,
                  std::string_view pair, std::string_view itemText, bool endLine);

// The code's own digits in the colour they name, then a line end.
void DrawColorSample(Console& console, std::string_view code);

// width spaces from the cursor; the cursor stays where it was.
void BlankField(Console& console, int width);

// The prompt in promptColor; what is echoed next comes in answerColor.
void ShowPrompt(Console& console, int promptColor, int answerColor, std::string_view text);

// The codes 01 to 15, each in its colour, at column 1 of the palette row.
void DrawPaletteRow(Console& console);

// Column 1 of row, cleared to its end.
void ClearRow(Console& console, int row);

// What changes on screen after the command of key ran.
void RedrawAfter(Console& console, const BulletinSettings& settings, char key);
