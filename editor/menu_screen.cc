#include "editor/menu_screen.h"

#include <string>

#include "common/console.h"
#include "common/pipe_text.h"
#include "common/version.h"
#include "editor/menu_items.h"

namespace {

void DrawItem(Console& console, const MenuItem& item, bool endLine) {
  DrawMenuItem(console, kBracketColor, kKeyColor, kItemTextColor, "<>", item.text, endLine);
}

void DrawTextValue(Console& console, const std::string& value) {
  WritePiped(console, "|15" + value, true);
}

}  // namespace

void DrawMenuItem(Console& console, int bracketColor, int keyColor, int textColor,
                  std::string_view pair, std::string_view itemText, bool endLine) {
  console.SetForeground(bracketColor);
  if (!pair.empty()) console.Write(pair[0]);
  console.SetForeground(keyColor);
  if (!itemText.empty()) console.Write(itemText[0]);
  console.SetForeground(bracketColor);
  if (pair.size() > 1) console.Write(pair[1]);
  console.SetForeground(textColor);
  console.Write(' ');
  if (itemText.size() > 1) console.Write(itemText.substr(1));
  if (endLine) console.EndLine();
}

void DrawColorSample(Console& console, std::string_view code) {
  code = code.substr(0, 2);
  WritePiped(console, "|" + std::string(code) + std::string(code), true);
}

void BlankField(Console& console, int width) {
  int column = console.Column(), row = console.Row();
  console.Write(std::string(width, ' '));
  console.GoTo(column, row);
}

void ShowPrompt(Console& console, int promptColor, int answerColor, std::string_view text) {
  console.SetForeground(promptColor);
  console.Write(text);
  console.SetForeground(answerColor);
}

void DrawPaletteRow(Console& console) {
  console.GoTo(1, kPaletteRow);
  WritePiped(console,
             "|07[|0101|0202|0303|0404|0505|0606|0707|0808|0909|1010|1111|1212|1313|1414|1515|07]",
             true);
}

void ClearRow(Console& console, int row) {
  console.GoTo(1, row);
  console.ClearToEndOfLine();
}

void DrawMenuScreen(Console& console, const BulletinSettings& settings) {
  console.ClearScreen();
  WritePiped(console, std::string("|09VORNEDAL Config v") + kVersion + " / " + kReleaseDate, true);
  console.EndLine();
  // An item at column 1 of the row after the last follows on from the line
  // end before it; the others are placed.
  int row = 3;
  for (const MenuItem& item : MenuItems()) {
    if (item.column != 1 || item.row != row) console.GoTo(item.column, item.row);
    row = item.row + 1;
    switch (item.kind) {
      case ItemKind::kText:
        DrawItem(console, item, false);
        DrawTextValue(console, TextValue(settings, item.key));
        break;
      case ItemKind::kColor:
        DrawItem(console, item, false);
        DrawColorSample(console, settings.color(item.color));
        break;
      case ItemKind::kReset:
      case ItemKind::kQuit:
        DrawItem(console, item, true);
        break;
    }
  }
}

void RedrawAfter(Console& console, const BulletinSettings& settings, char key) {
  const MenuItem& item = MenuItemFor(key);
  switch (item.kind) {
    case ItemKind::kText:
      ClearRow(console, kInputRow);
      console.GoTo(item.valueColumn, item.row);
      BlankField(console, static_cast<int>(item.maxLength));
      DrawTextValue(console, TextValue(settings, key));
      break;
    case ItemKind::kColor:
      console.GoTo(item.valueColumn, item.row);
      DrawColorSample(console, settings.color(item.color));
      ClearRow(console, kInputRow);
      ClearRow(console, kPaletteRow);
      break;
    case ItemKind::kReset:
      DrawMenuScreen(console, settings);
      break;
    case ItemKind::kQuit:
      break;
  }
}
