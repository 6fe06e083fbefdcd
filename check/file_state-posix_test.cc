#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "check/file_state.h"
#include "check/host_words-posix.h"
#include "common/disk_interface.h"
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
      {"E:\\TG\\CONFIG.TG", kPathNotFound, "E:/TG/CONFIG.TG",
       "ln -s /path/of/the/drive " + t.Path() + "/E:\n"},
      {"D:\\TG\\CONFIG.TG", kPathNotFound, "D:/TG/CONFIG.TG",
       "D: is a link to /mnt/gone, which is not there\n"},
      {"C:\\NOTES\\CONFIG.TG", kFileNotFound, "C:/NOTES/CONFIG.TG",
       "C:/NOTES is a file, not a folder\n"},
  };
  for (const Case& k : cases) {
    FileState f = DescribeFile(RealDisk(), k.name, {7076, true}, k.code, 0);
    EXPECT_EQ(f.kind, FileState::kMissing) << k.name;
    EXPECT_EQ(f.host, k.host) << k.name;
    EXPECT_NE(Joined(f.hints).find(k.says), std::string::npos) << k.name << "\n" << Joined(f.hints);
  }
  FileState found = DescribeFile(RealDisk(), "c:\\tg\\config.tg", {7076, true}, 0, 0);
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
  FileState history = DescribeFile(RealDisk(), "HISTORY.DAT", {103, false}, 0, kDiskReadError);
  EXPECT_EQ(history.kind, FileState::kCutShort);
  EXPECT_EQ(history.records, 2u);
  EXPECT_EQ(history.cutAt, 206u);
  FileState settings = DescribeFile(RealDisk(), "VORNEDAL.CFG", {103, true}, 0, 0);
  EXPECT_EQ(settings.kind, FileState::kFound);
  EXPECT_EQ(settings.records, 1u);  // the bytes after the first record are never read
  EXPECT_EQ(settings.bytes, 300u);
  FileState areas = DescribeFile(RealDisk(), "FAREAS.DAT", {411, false}, kAccessDenied, 0);
  EXPECT_EQ(areas.kind, FileState::kFolderInTheWay);
}

// A drive link one level off, and a stale folder whose exact name wins
// over the real one in other letter case: the check says where the lookup
// went and gives the line that mends it.
TEST(DescribeFile, ShowsWhereAWrongLinkLeadsAndWhichTwinToRename) {
  struct Case {
    const char* what;
    const char* link;  // where C: points
    std::string name;
    std::vector<std::string> says;  // {dir} is the board's folder
  } cases[] = {
      {"one level too deep",
       "dos/c/TG",
       "C:\\TG\\CONFIG.TG",
       {"no entry TG, in any letter case, in C:\n",
        "C: leads to the host folder {dir}/dos/c/TG; it holds CONFIG.TG, Data/\n",
        "TG is one level up, in {dir}/dos/c: C: leads one level too deep\n",
        "point C: there; to fix it, as root: ln -sfn {dir}/dos/c {dir}/C:\n"}},
      {"one level too high",
       "dos",
       "C:\\TG\\CONFIG.TG",
       {"C: leads to the host folder {dir}/dos; it holds c/\n",
        "TG is one level down, in {dir}/dos/c: C: leads one level too high\n",
        "ln -sfn {dir}/dos/c {dir}/C:\n"}},
      {"a stale twin",
       "dos/c",
       "C:\\TELEGARD\\DATA\\HISTORY.DAT",
       {"no entry DATA, in any letter case, in C:/TELEGARD\n",
        "C:/TELEGARD is taken, for the exact match wins, as on DOSBox's mount; C:/telegard, the "
        "same name in other letter case, leads on to DATA\n",
        "rename the stale one; to fix it, as root: mv {dir}/dos/c/TELEGARD "
        "{dir}/dos/c/TELEGARD.old\n"}},
  };
  for (const Case& k : cases) {
    TestDir t;
    t.Write("dos/c/TG/CONFIG.TG", "c");
    t.Write("dos/c/TG/Data/HISTORY.DAT", "h");
    t.Write("dos/c/telegard/data/HISTORY.DAT", "h");
    fs::create_directories(t / "dos/c/TELEGARD");
    fs::create_directory_symlink(k.link, t / "C:");
    t.Enter();
    FileState f = DescribeFile(RealDisk(), k.name, {103, false}, kPathNotFound, 0);
    EXPECT_EQ(f.kind, FileState::kMissing) << k.what;
    for (std::string says : k.says) {
      for (size_t at = says.find("{dir}"); at != std::string::npos; at = says.find("{dir}"))
        says.replace(at, 5, t.Path());
      EXPECT_NE(Joined(f.hints).find(says), std::string::npos)
          << k.what << ": " << says << Joined(f.hints);
    }
  }
}


// An input the run may not open for what stands there: a stranger's link
// (refused as root; made with lchown, so as root only) names the link, its
// owner and the rule; a device, the device.
TEST(DescribeFile, NamesTheRefusedLinkOrTheDevice) {
  TestDir t;
  t.Write("real/HISTORY.DAT", std::string(103, 'h'));
  fs::create_symlink(t / "real/HISTORY.DAT", t / "HISTORY.DAT");
  fs::create_symlink("/dev/zero", t / "VORNEDAL.AVD");
  t.Enter();
  struct Case {
    std::string name;
    unsigned linkOwner;
    bool asRootOnly;
    std::string says;
  } cases[] = {
      {"HISTORY.DAT", 65534, true,
       "HISTORY.DAT is a link to " + t.Path() + "/real/HISTORY.DAT made by " + UserName(65534) +
           ": a run as root follows a link on the way to a file only when it belongs to root"},
      {"VORNEDAL.AVD", 0, false,
       "/dev/zero is a character device, not a file: the run reads no device but /dev/null"},
  };
  for (const Case& k : cases) {
    if (k.asRootOnly && geteuid() != 0) continue;
    if (geteuid() == 0) {
      ASSERT_EQ(lchown(k.name.c_str(), k.linkOwner, k.linkOwner), 0);
    }
    FileState f = DescribeFile(RealDisk(), k.name, {k.name == "HISTORY.DAT" ? 103u : 0u, false},
                               kAccessDenied, 0);
    EXPECT_EQ(f.kind, FileState::kNoAccess) << k.name;
    EXPECT_NE(Joined(f.hints).find(k.says), std::string::npos) << k.name << "\n" << Joined(f.hints);
    // Not the words of a permission problem.
    for (const char* wrong : {"immutable", "chmod"})
      EXPECT_EQ(Joined(f.hints).find(wrong), std::string::npos) << k.name << "\n" << Joined(f.hints);
  }
}

}  // namespace
