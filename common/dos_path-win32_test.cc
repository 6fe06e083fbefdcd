#include "common/dos_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/io_error.h"
#include "testing/test_dir.h"

namespace {

TEST(ResolveDosPath, NamesAreNearlyNativeAndDrivesGoThroughTheDriveFolder) {
  TestDir t;
  t.Write("drive-C/TG/DATA/HISTORY.DAT", "h");
  t.Write("TG/CONFIG.TG", "c");
  t.Enter();
  struct Case {
    const char* name;
    int error;
    bool exists;
    const char* host;
  } cases[] = {
      {"C:\\TG\\DATA\\HISTORY.DAT", 0, true, "drive-C\\TG\\DATA\\HISTORY.DAT"},
      {"c:\\tg\\data\\history.dat", 0, true, "drive-C\\tg\\data\\history.dat"},
      {"C:TG\\DATA\\HISTORY.DAT", 0, true, "drive-C\\TG\\DATA\\HISTORY.DAT"},
      {"C:\\TG\\DATA\\NEW.MSG", 0, false, "drive-C\\TG\\DATA\\NEW.MSG"},
      {"C:\\TG\\NOWHERE\\HISTORY.DAT", kPathNotFound, false, nullptr},
      {"C:\\TG\\DATA\\", 0, true, "drive-C\\TG\\DATA\\"},
      {"C:\\TG\\DAT\\", kPathNotFound, false, nullptr},
      {"tg\\config.tg", 0, true, "tg\\config.tg"},
      {"TG/CONFIG.TG", 0, true, "TG/CONFIG.TG"},
      {"Q:\\TG\\CONFIG.TG", kPathNotFound, false, "Q:\\TG\\CONFIG.TG"},  // no folder: the host's Q:
      {"CON", kAccessDenied, false, nullptr},
      {"TG\\nul.txt", kAccessDenied, false, nullptr},
      {"C:\\AUX\\HISTORY.DAT", kAccessDenied, false, nullptr},
      {"COM9.LOG", kAccessDenied, false, nullptr},
      {"lpt1", kAccessDenied, false, nullptr},
      {"PRN  .MSG", kAccessDenied, false, nullptr},
      {"CONIN$", kAccessDenied, false, nullptr},
      {"\\\\.\\C:\\TG\\CONFIG.TG", kAccessDenied, false, nullptr},
      {"\\\\?\\C:\\TG\\CONFIG.TG", kAccessDenied, false, nullptr},
      {"COM10", 0, false, "COM10"},
      {"CONSOLE.TXT", 0, false, "CONSOLE.TXT"},
      {"LPT.MSG", 0, false, "LPT.MSG"},
      {"\x8E" "BER.MSG", 0, false, "\xc3\x84" "BER.MSG"},  // CP437 becomes Unicode
  };
  for (const Case& c : cases) {
    ResolvedPath r = ResolveDosPath(c.name);
    EXPECT_EQ(r.error, c.error) << c.name;
    EXPECT_EQ(r.exists, c.exists) << c.name;
    if (c.host) {
      EXPECT_EQ(r.host, c.host) << c.name;
    }
  }
  EXPECT_EQ(DriveFolderName('c'), "drive-C");
}

}  // namespace
