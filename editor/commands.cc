#include "editor/commands.h"

#include "common/console.h"
#include "editor/color_entry.h"
#include "editor/menu_items.h"
#include "editor/menu_screen.h"
#include "editor/screen_view.h"
#include "editor/text_entry.h"
#include "editor/typed_key.h"

char ReadChoice(Console& console, std::string_view allowed, const ScreenView& view) {
  int key;
  do {
    key = ReadTypedKey(console, view);
    if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
  } while (key < 0 || key > 255 || allowed.find(static_cast<char>(key)) == std::string_view::npos);
  if (key == kEnter || key >= 32) console.Write(static_cast<char>(key));
  console.EndLine();
  return static_cast<char>(key);
}

void RunCommand(Console& console, BulletinSettings& settings, char key, bool& quit) {
  switch (MenuItemFor(key).kind) {
    case ItemKind::kText:
      EditText(console, settings, key);
      break;
    case ItemKind::kColor:
      EditColor(console, settings, key);
      break;
    case ItemKind::kReset:
      SetDefaults(settings);
      RedrawAfter(console, settings, key);
      break;
    case ItemKind::kQuit:
      quit = true;
      break;
  }
}

void CommandLoop(Console& console, BulletinSettings& settings) {
  bool quit = false;
  while (!quit) {
    ClearRow(console, kCommandRow);
    ShowPrompt(console, kPromptColor, kAnswerColor, kCommandPrompt);
    char key = ReadChoice(console, MenuKeys(), ScreenView{settings});
    RunCommand(console, settings, key, quit);
  }
}
