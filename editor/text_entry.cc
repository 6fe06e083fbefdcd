#include "editor/text_entry.h"

#include "common/console.h"
#include "editor/line_field.h"
#include "editor/menu_items.h"
#include "editor/menu_screen.h"
#include "editor/screen_view.h"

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
  const MenuItem& item = MenuItemFor(key);
  std::string answer;
  console.GoTo(1, kInputRow);
  ShowPrompt(console, kPromptColor, kAnswerColor, item.prompt);
  ReadLineField(console, item.maxLength, answer,
                ScreenView{settings, key, item.prompt, &answer});
  std::string value = TextAnswerValue(key, answer);
  if (!value.empty()) SetTextValue(settings, key, value);
  RedrawAfter(console, settings, key);
}
