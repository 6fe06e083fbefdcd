#include "editor/typed_key.h"

#include <gtest/gtest.h>

#include "common/memory_console.h"
#include "editor/screen_view.h"

namespace {

TEST(TypedKey, SpecialKeysAreDroppedWhole) {
  MemoryConsole c;
  BulletinSettings s;
  ScreenView view{s};
  // Up (0, 72 = 'H'), F1 (0, 59 = ';'), then a plain 'q', then Delete (0, 83).
  c.keys = {0, 72, 0, 59, 'q', 0, 83, 13};
  EXPECT_EQ(ReadTypedKey(c, view), 'q');
  EXPECT_EQ(ReadTypedKey(c, view), 13);
  EXPECT_TRUE(c.keys.empty());

  // A resize between the two halves redraws the screen; the scan code is
  // still dropped.
  SetDefaults(s);
  c.keys = {0, Console::kResized, 72, 'q'};
  EXPECT_EQ(ReadTypedKey(c, view), 'q');
  EXPECT_EQ(c.model().RowText(3).substr(0, 37), "<A> Path to CONFIG.TG  : C:\\TELEGARD\\");
}

}  // namespace
