#include "editor/typed_key.h"

#include "common/console.h"
#include "editor/screen_view.h"

int ReadTypedKey(Console& console, const ScreenView& view) {
  bool scanCode = false;
  for (;;) {
    int key = console.ReadKey();
    if (key == Console::kResized) {
      RedrawScreen(console, view);
    } else if (scanCode) {
      scanCode = false;
    } else if (key == 0) {
      scanCode = true;
    } else {
      return key;
    }
  }
}
