#include "common/dos_path.h"

#include <gtest/gtest.h>
#include <filesystem>

#include "common/io_error.h"
#include "common/test_dir.h"

namespace {

TEST(ResolveDosPath, MapsDosNamesOntoTheHost) {
  TestDir t;
  t.Write("dos/c/Telegard/Data/history.dat", "h");
  t.Write("dos/c/Telegard/Data/HISTORY.DAT.bak", "b");
  t.Write("dos/c/Telegard/config.tg", "lower twin");
  t.Write("dos/c/Telegard/CONFIG.TG", "upper twin");
  t.Write("board/FAREAS.DAT", "f");
  std::filesystem::create_directory_symlink(t / "dos/c", t / "C:");
  t.Enter();

  struct Case {
    std::string name;
    int error;
    bool exists;
    std::string host;
  } cases[] = {
      {"C:\\TELEGARD\\DATA\\HISTORY.DAT", 0, true, "C:/Telegard/Data/history.dat"},
      {"c:\\telegard\\data\\History.Dat", 0, true, "C:/Telegard/Data/history.dat"},
      {"C:\\TELEGARD\\DATA\\NEW.MSG", 0, false, "C:/Telegard/Data/NEW.MSG"},
      {"C:\\TELEGARD\\NOWHERE\\HISTORY.DAT", kPathNotFound, false, ""},
      {"D:\\TG\\CONFIG.TG", kPathNotFound, false, ""},
      {"board\\fareas.dat", 0, true, "board/FAREAS.DAT"},
      {t.path() + "/board/FAREAS.DAT", 0, true, t.path() + "/board/FAREAS.DAT"},
      {t.path() + "/BOARD/Fareas.Dat", 0, true, t.path() + "/board/FAREAS.DAT"},
      {"C:\\TELEGARD\\DATA\\", 0, true, "C:/Telegard/Data"},
      {"C:\\TELEGARD\\DAT\\", kPathNotFound, false, ""},
  };
  for (const Case& k : cases) {
    ResolvedPath r = ResolveDosPath(k.name);
    EXPECT_EQ(r.error, k.error) << k.name;
    if (k.error) continue;
    EXPECT_EQ(r.exists, k.exists) << k.name;
    EXPECT_EQ(r.host, k.host) << k.name;
  }
  // An exact name wins; else the first match in byte order.
  EXPECT_EQ(ResolveDosPath("C:\\TELEGARD\\config.tg").host, "C:/Telegard/config.tg");
  EXPECT_EQ(ResolveDosPath("C:\\TELEGARD\\Config.Tg").host, "C:/Telegard/CONFIG.TG");
}

}  // namespace
