#include "editor/typed_key.h"

#include "common/console.h"

int ReadTypedKey(Console& console) {
  for (;;) {
    int key = console.ReadKey();
    if (key != 0) return key;
    console.ReadKey();  // the scan code
  }
}
