// The seventeen menu items A to Q: everything that differs from one letter
// to the next (its text and place, its prompt, the field it edits) in one
// table.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/settings.h"

enum class ItemKind { kText, kColor, kReset, kQuit };

// A text field's value and its assignment by the counted-string rule.
using TextGetter = std::string (BulletinSettings::*)() const;
using TextSetter = void (BulletinSettings::*)(std::string_view);

struct MenuItem {
  char key;
  std::string_view text;    // begins with the key letter
  int column, row;          // where the item starts
  int valueColumn;          // where its value or sample starts; 0 for none
  ItemKind kind;
  std::string_view prompt;  // on the input row, for kinds text and color
  // Kind text only:
  size_t maxLength;
  TextGetter value;
  TextSetter setValue;
  // Kind color only:
  ColorField color;
};

// Every item, in the order of their letters and of the screen.
std::span<const MenuItem> MenuItems();

// The letters of the items, "ABCDEFGHIJKLMNOPQ".
std::string_view MenuKeys();

// The item of a letter A to Q.
const MenuItem& MenuItemFor(char key);

// The value of a text item's field (A: configPath, B: outputFile, C: avoidFile).
std::string TextValue(const BulletinSettings& settings, char key);
void SetTextValue(BulletinSettings& settings, char key, std::string_view value);
