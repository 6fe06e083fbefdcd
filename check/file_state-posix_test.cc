#include "check/file_state.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/io_error.h"
#include "testing/test_dir.h"

namespace fs = std::filesystem;

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

TEST(DescribeFile, SaysWhereAMissingNameWentWrong) {
  TestDir t;
  t.Write("dos/c/TG/CONFIG.TG", "c");
  t.Write("dos/c/NOTES", "a file");
  fs::create_directory_symlink("dos/c", t / "C:");
  fs::create_directory_symlink("/mnt/gone", t / "D:");
  t.Enter();
  struct Case {
    std::string name;
    int code;
    std::string host;
    std::string says;
  } cases[] = {
      {"C:\\TG\\HISTORY.DAT", kFileNotFound, "C:/TG/HISTORY.DAT",
       "no entry HISTORY.DAT, in any letter case, in C:/TG\n"},
      {"C:\\TG\\DATA\\HISTORY.DAT", kPathNotFound, "C:/TG/DATA/HISTORY.DAT",
       "no entry DATA, in any letter case, in C:/TG\n"},
      {"C:\\TGCONFIG.TG", kFileNotFound, "C:/TGCONFIG.TG",
       "TG is a folder: a directory in the settings may lack its trailing backslash"},
      {"E:\\TG\\CONFIG.TG", kPathNotFound, "E:/TG/CONFIG.TG",
       "there is no entry E: beside VORNEDAL.CFG in " + t.Path()},
      {"E:\\TG\\CONFIG.TG", kPathNotFound, "E:/TG/CONFIG.TG", "ln -s /path/of/the/drive E:\n"},
      {"D:\\TG\\CONFIG.TG", kPathNotFound, "D:/TG/CONFIG.TG",
       "D: is a link to /mnt/gone, which is not there\n"},
      {"C:\\NOTES\\CONFIG.TG", kFileNotFound, "C:/NOTES/CONFIG.TG",
       "C:/NOTES is a file, not a folder\n"},
  };
  for (const Case& k : cases) {
    FileState f = DescribeFile(k.name, {7076, true}, k.code, 0);
    EXPECT_EQ(f.kind, FileState::kMissing) << k.name;
    EXPECT_EQ(f.host, k.host) << k.name;
    EXPECT_NE(Joined(f.hints).find(k.says), std::string::npos) << k.name << "\n" << Joined(f.hints);
  }
  FileState found = DescribeFile("c:\\tg\\config.tg", {7076, true}, 0, 0);
  EXPECT_EQ(found.kind, FileState::kFound);
  EXPECT_EQ(found.host, "C:/TG/CONFIG.TG");
  EXPECT_EQ(found.realHost, t.Path() + "/dos/c/TG/CONFIG.TG");
}

TEST(DescribeFile, CountsRecordsAndFindsTheOneCutShort) {
  TestDir t;
  t.Write("HISTORY.DAT", std::string(2 * 103 + 5, 'h'));
  t.Write("VORNEDAL.CFG", std::string(300, 's'));
  fs::create_directories(t / "FAREAS.DAT");
  t.Enter();
  FileState history = DescribeFile("HISTORY.DAT", {103, false}, 0, kDiskReadError);
  EXPECT_EQ(history.kind, FileState::kCutShort);
  EXPECT_EQ(history.records, 2u);
  EXPECT_EQ(history.cutAt, 206u);
  FileState settings = DescribeFile("VORNEDAL.CFG", {103, true}, 0, 0);
  EXPECT_EQ(settings.kind, FileState::kFound);
  EXPECT_EQ(settings.records, 1u);  // the bytes after the first record are never read
  EXPECT_EQ(settings.bytes, 300u);
  FileState areas = DescribeFile("FAREAS.DAT", {411, false}, kAccessDenied, 0);
  EXPECT_EQ(areas.kind, FileState::kFolderInTheWay);
}

}  // namespace
