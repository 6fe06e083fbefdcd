// The fixture of the editor's tests that start from the menu as it first
// shows: the default settings drawn on an in-memory screen.
#pragma once

#include <gtest/gtest.h>

#include "common/memory_console.h"
#include "common/settings.h"
#include "editor/menu_screen.h"

class MenuFixture : public ::testing::Test {
 protected:
  MenuFixture() {
    SetDefaults(s);
    DrawMenuScreen(c, s);
  }
  MemoryConsole c;
  BulletinSettings s;
};
