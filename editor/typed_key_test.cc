#include "editor/typed_key.h"

#include <gtest/gtest.h>

#include "common/memory_console.h"

namespace {

TEST(TypedKey, SpecialKeysAreDroppedWhole) {
  MemoryConsole c;
  // Up (0, 72 = 'H'), F1 (0, 59 = ';'), then a plain 'q', then Delete (0, 83).
  c.keys = {0, 72, 0, 59, 'q', 0, 83, 13};
  EXPECT_EQ(ReadTypedKey(c), 'q');
  EXPECT_EQ(ReadTypedKey(c), 13);
  EXPECT_TRUE(c.keys.empty());
}

}  // namespace
