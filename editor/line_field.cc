#include "editor/line_field.h"

#include "common/console.h"
#include "editor/typed_key.h"

void ReadLineField(Console& console, size_t maxLength, std::string& answer,
                   const ScreenView& view) {
  answer.clear();
  for (;;) {
    int key = ReadTypedKey(console, view);
    if (key == kEnter) return;
    if (key == kEscape) {
      answer.clear();
      return;
    }
    if (key == kBackspace) {
      if (!answer.empty()) {
        console.Write("\b \b");
        answer.pop_back();
      }
    } else if (key >= 32 && key <= 255 && answer.size() < maxLength) {
      answer.push_back(static_cast<char>(key));
      console.Write(static_cast<char>(key));
    }
  }
}
