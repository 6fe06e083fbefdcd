#include "editor/text_entry.h"

#include "common/console.h"
#include "editor/line_field.h"
#include "editor/menu_items.h"
#include "editor/menu_screen.h"
#include "editor/screen_view.h"

namespace {
const char* Prompt(char key) {
  switch (key) {
    case 'A': return "Enter new CONFIG.TG path: ";
    case 'B': return "Enter new output file: ";
    default: return "Enter new avoid dirs list: ";
  }
}
}  // namespace

std::string TextAnswerValue(char key, std::string answer) {
  if (answer.empty()) return answer;
  if (key == 'A' && answer.back() != '\\') {
    // The generator joins CONFIG.TG straight to this path.
    if (answer.size() >= MenuItemFor('A').maxLength) return {};
    answer.push_back('\\');
  }
  for (char& c : answer)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return answer;
}

void EditText(Console& console, BulletinSettings& settings, char key) {
  std::string answer;
  console.GoTo(1, kInputRow);
  ShowPrompt(console, kPromptColor, kAnswerColor, Prompt(key));
  ReadLineField(console, MenuItemFor(key).maxLength, answer,
                ScreenView{settings, key, Prompt(key), &answer});
  std::string value = TextAnswerValue(key, answer);
  if (!value.empty()) SetTextValue(settings, key, value);
  RedrawAfter(console, settings, key);
}
