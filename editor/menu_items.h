// The seventeen menu items A to Q: their texts, where they stand, and which
// field each letter edits.
#pragma once

#include <string_view>

#include "common/settings.h"

enum class ItemKind { text, color, reset, quit };

struct MenuItem {
  char key;
  std::string_view text;  // begins with the key letter
  int column, row;        // where the item starts
  int valueColumn;        // where its value or sample starts; 0 for none
  ItemKind kind;
  ColorField color;       // for kind color only
  size_t maxLength;       // for kind text only
};

inline constexpr char kMenuKeys[] = "ABCDEFGHIJKLMNOPQ";

// The item of a letter A to Q.
const MenuItem& MenuItemFor(char key);

// A text field's value (A: configPath, B: outputFile, C: avoidFile).
std::string TextValue(const BulletinSettings& settings, char key);
void SetTextValue(BulletinSettings& settings, char key, std::string_view value);
