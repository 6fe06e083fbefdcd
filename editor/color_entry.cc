#include "editor/color_entry.h"

#include <string>

#include "common/console.h"
#include "editor/menu_items.h"
#include "editor/menu_screen.h"
#include "editor/screen_view.h"
#include "editor/typed_key.h"

namespace {

// The name in each letter's prompt, D to O.
constexpr const char* kColorNames[] = {
    "program info", "BBS name", "date", "border", "category", "totals",
    "today's totals name", "bps rates", "bps percents", "top files", "file downloads",
    "file ranking",
};

// Whether digit may follow what was typed so far: 0 or 1 first, then 0 to 5
// after 1 and 1 to 9 after 0, so only 01 to 15 can be formed.
bool Accepts(const std::string& answer, int digit) {
  if (answer.empty()) return digit == '0' || digit == '1';
  if (answer.size() != 1) return false;
  if (answer[0] == '1') return digit >= '0' && digit <= '5';
  return digit >= '1' && digit <= '9';
}

}  // namespace

void EditColor(Console& console, BulletinSettings& settings, char key) {
  std::string answer;
  std::string prompt = std::string("Enter new ") + kColorNames[key - 'D'] + " color: ";
  DrawPaletteRow(console);
  console.GoTo(1, kInputRow);
  ShowPrompt(console, kPromptColor, kAnswerColor, prompt);
  ScreenView view{settings, key, prompt, &answer, true};
  for (;;) {
    int k = ReadTypedKey(console, view);
    if (k == kEnter && answer.size() == 2) break;
    if (k == kBackspace) {
      if (!answer.empty()) {
        console.Write("\b \b");
        answer.pop_back();
      }
    } else if (Accepts(answer, k)) {
      answer.push_back(static_cast<char>(k));
      console.Write(static_cast<char>(k));
    }
  }
  settings.setColor(MenuItemFor(key).color, answer);
  RedrawAfter(console, settings, key);
}
