// The Windows check's words for what stands under a name: run under Wine by
// tools/build-windows.sh.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <iterator>

#include "check/bulletin_target.h"
#include "check/file_state.h"
#include "check/host_words.h"
#include "common/disk_interface.h"
#include "common/io_error.h"
#include "testing/test_dir.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

TEST(DescribeFile, TellsInWindowsWordsWhyAFileWouldNotOpen) {
  TestDir t;
  t.Write("TG/CONFIG.TG", "c");
  t.Write("F.DAT", "f");
  t.Write("RO.DAT", std::string(103, 'r'));
  t.Enter();
  ASSERT_TRUE(SetFileAttributesW(L"RO.DAT", FILE_ATTRIBUTE_READONLY));
  struct Case {
    const char* name;
    int openCode;
    FileState::Kind kind;
    const char* says;
  } cases[] = {
      // No drive-C folder: C: is the PC's own drive, which has no board.
      {"C:\\NOBOARD\\CONFIG.TG", kPathNotFound, FileState::kMissing,
       "C: is this PC's own drive, for want of a folder drive-C"},
      {"C:\\NOBOARD\\CONFIG.TG", kPathNotFound, FileState::kMissing, "no entry NOBOARD in C:\\\n"},
      {"TG\\HISTORY.DAT", kFileNotFound, FileState::kMissing, "no entry HISTORY.DAT in TG\n"},
      {"TGCONFIG.TG", kFileNotFound, FileState::kMissing,
       "\\TG is a folder: a directory in the settings may lack its trailing backslash"},
      {"F.DAT\\X.DAT", kPathNotFound, FileState::kMissing, "F.DAT is a file, not a folder"},
      {"RO.DAT", kAccessDenied, FileState::kNoAccess, "clear the attribute: attrib -R RO.DAT"},
      {"NUL\\CONFIG.TG", kAccessDenied, FileState::kNoAccess, "a DOS device name"},
      {"TG", kAccessDenied, FileState::kFolderInTheWay, "a folder stands where the file should be"},
  };
  for (const Case& c : cases) {
    FileState f = DescribeFile(RealDisk(), c.name, {103, false}, c.openCode, 0);
    EXPECT_EQ(f.kind, c.kind) << c.name;
    EXPECT_NE(Joined(f.hints).find(c.says), std::string::npos) << c.name << "\n" << Joined(f.hints);
  }
  SetFileAttributesW(L"RO.DAT", FILE_ATTRIBUTE_NORMAL);
}

TEST(DriveMappings, ShowWhichFolderEachDriveIs) {
  TestDir t;
  t.Write("drive-C/TG/CONFIG.TG", "c");
  t.Enter();
  std::string lines = Joined(DriveMappings(RealDisk(), {"C:\\TG\\CONFIG.TG", "c:\\TG\\X", "D:\\Y", "Z"}));
  EXPECT_NE(lines.find("C: is the folder drive-C beside VORNEDAL.CFG: "), std::string::npos) << lines;
  EXPECT_NE(lines.find("D: is this PC's own drive: there is no folder drive-D"), std::string::npos)
      << lines;
  EXPECT_NE(lines.find("mklink /J drive-D D:\\dosbox\\d"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("C: is this PC"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("Z"), std::string::npos) << lines;
}

// Whether the folder takes a new file is said to be unchecked, and nothing
// is made to find out.
TEST(CheckBulletinTarget, ChecksWhatCanBeToldWithoutWriting) {
  TestDir t;
  t.Write("BULL/OLD.MSG", "old");
  t.Enter();
  BulletinTarget fresh = CheckBulletinTarget(RealDisk(), "BULL\\NEW.MSG");
  EXPECT_EQ(fresh.code, 0);
  EXPECT_NE(Joined(fresh.notes).find("is not checked"), std::string::npos) << Joined(fresh.notes);
  BulletinTarget old = CheckBulletinTarget(RealDisk(), "BULL\\OLD.MSG");
  EXPECT_EQ(old.code, 0);
  EXPECT_TRUE(old.exists);
  EXPECT_EQ(t.Read("BULL/OLD.MSG"), "old");
  EXPECT_EQ(CheckBulletinTarget(RealDisk(), "GONE\\NEW.MSG").code, kPathNotFound);
  EXPECT_EQ(CheckBulletinTarget(RealDisk(), "BULL").code, kAccessDenied);
  EXPECT_EQ(CheckBulletinTarget(RealDisk(), "CON").code, kAccessDenied);
  auto files = std::filesystem::directory_iterator(t / "BULL");
  EXPECT_EQ(std::distance(begin(files), end(files)), 1);  // no file made beside OLD.MSG
}

}  // namespace
