// The real disk on Windows: binary files, devices refused, and the bulletin
// replaced in one step or not at all.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <utility>

#include "common/disk_interface.h"
#include "common/io_error.h"
#include "common/real_disk-win32.h"
#include "common/win32_error.h"
#include "testing/test_dir.h"

namespace {

std::vector<std::string> Names(const TestDir& t) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(t.Path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RealDisk, FilesAreBinary) {
  TestDir t;
  t.Enter();
  const std::string bytes = "a\nb\r\nc\x1a" "d";
  std::unique_ptr<DiskFile> f;
  ASSERT_EQ(RealDisk().Create("BIN.DAT", &f), 0);
  ASSERT_EQ(f->Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
            static_cast<long>(bytes.size()));
  ASSERT_EQ(f->Close(), 0);
  EXPECT_EQ(t.Read("BIN.DAT"), bytes);
  ASSERT_EQ(RealDisk().OpenForReading("bin.dat", &f), 0);
  uint8_t buf[32];
  EXPECT_EQ(f->Read(buf, sizeof buf), static_cast<long>(bytes.size()));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), bytes.size()), bytes);
}

TEST(RealDisk, StatGivesTypeSizeAndATimePast2038) {
  TestDir t;
  t.Enter();
  t.Write("NEWS.MSG", "12345");
  ASSERT_TRUE(CreateDirectoryW(L"AREA", nullptr));
  // 2040-06-01 12:00 UTC in FILETIME's 100 ns steps from 1601.
  const int64_t when = 2222164800;
  uint64_t ticks = static_cast<uint64_t>(when + 11644473600) * 10000000;
  FILETIME ft{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  HANDLE h = CreateFileW(L"NEWS.MSG", FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &ft));
  CloseHandle(h);
  FileStat st;
  ASSERT_EQ(RealDisk().Stat("news.msg", &st), 0);
  EXPECT_EQ(st.type, FileStat::kFile);
  EXPECT_EQ(st.size, 5u);
  EXPECT_EQ(st.modified, when);
  ASSERT_EQ(RealDisk().Stat("area", &st), 0);
  EXPECT_EQ(st.type, FileStat::kFolder);
  EXPECT_EQ(RealDisk().Stat("GONE.MSG", &st), kFileNotFound);
  EXPECT_EQ(RealDisk().Stat("GONE\\NEWS.MSG", &st), kPathNotFound);
}

// One file is one identity under every name, a hard link's too; another
// file is another.
TEST(RealDisk, StatTellsOneFileFromAnother) {
  TestDir t;
  t.Enter();
  t.Write("NEWS.MSG", "1");
  t.Write("OTHER.MSG", "1");
  ASSERT_TRUE(CreateHardLinkW(L"LINK.MSG", L"NEWS.MSG", nullptr));
  FileStat news, link, other;
  ASSERT_EQ(RealDisk().Stat("news.msg", &news), 0);
  ASSERT_EQ(RealDisk().Stat("LINK.MSG", &link), 0);
  ASSERT_EQ(RealDisk().Stat("OTHER.MSG", &other), 0);
  EXPECT_TRUE(news.volume || news.fileId);
  EXPECT_EQ(std::pair(news.volume, news.fileId), std::pair(link.volume, link.fileId));
  EXPECT_NE(std::pair(news.volume, news.fileId), std::pair(other.volume, other.fileId));
}

TEST(RealDisk, OpenFailuresGiveDosCodes) {
  TestDir t;
  t.Write("RO.DAT", "r");
  t.Write("DIR/X", "x");
  SetFileAttributesW((std::filesystem::path(t.Path()) / "RO.DAT").c_str(), FILE_ATTRIBUTE_READONLY);
  t.Enter();
  std::unique_ptr<DiskFile> f;
  EXPECT_EQ(RealDisk().OpenExisting("MISSING.DAT", &f), kFileNotFound);
  EXPECT_EQ(RealDisk().OpenExisting("NODIR\\X.DAT", &f), kPathNotFound);
  EXPECT_EQ(RealDisk().Create("NODIR\\X.DAT", &f), kPathNotFound);
  EXPECT_EQ(RealDisk().OpenExisting("DIR", &f), kAccessDenied);
  EXPECT_EQ(RealDisk().Create("NUL", &f), kAccessDenied);
  EXPECT_EQ(RealDisk().OpenForReading("CON", &f), kAccessDenied);
  // Wine lets root write a read-only file; Windows does not.
  int readOnly = RealDisk().OpenExisting("RO.DAT", &f);
  EXPECT_TRUE(readOnly == kAccessDenied || readOnly == 0) << readOnly;
  SetFileAttributesW((std::filesystem::path(t.Path()) / "RO.DAT").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(RealDisk, ReplaceWholeLeavesTheNewFileOrTheOldOneAndNothingElse) {
  TestDir t;
  t.Write("BULL/VORNEDAL.MSG", "old");
  t.Write("BULL/DIR.MSG/X", "x");
  t.Enter();
  EXPECT_EQ(RealDisk().ReplaceWhole("BULL\\VORNEDAL.MSG", "new\r\n\x1a"), 0);
  EXPECT_EQ(t.Read("BULL/VORNEDAL.MSG"), "new\r\n\x1a");
  EXPECT_EQ(RealDisk().ReplaceWhole("BULL\\FRESH.MSG", "fresh"), 0);
  EXPECT_EQ(t.Read("BULL/FRESH.MSG"), "fresh");
  EXPECT_EQ(RealDisk().ReplaceWhole("TOP.MSG", "top"), 0);
  EXPECT_EQ(t.Read("TOP.MSG"), "top");

  EXPECT_EQ(RealDisk().ReplaceWhole("BULL\\DIR.MSG", "x"), kAccessDenied);
  EXPECT_EQ(RealDisk().ReplaceWhole("NOWHERE\\X.MSG", "x"), kPathNotFound);
  EXPECT_EQ(RealDisk().ReplaceWhole("BULL\\CON", "x"), kAccessDenied);
  // A bulletin another program holds open without sharing: refused, kept whole.
  HANDLE held = CreateFileW((std::filesystem::path(t.Path()) / "BULL" / "VORNEDAL.MSG").c_str(),
                            GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(RealDisk().ReplaceWhole("BULL\\VORNEDAL.MSG", "other"), kAccessDenied);
  CloseHandle(held);
  EXPECT_EQ(t.Read("BULL/VORNEDAL.MSG"), "new\r\n\x1a");
  EXPECT_EQ(Names(t), (std::vector<std::string>{"BULL", "TOP.MSG"}));
  std::vector<std::string> bull;
  for (const auto& e : std::filesystem::directory_iterator(t / "BULL"))
    bull.push_back(e.path().filename().string());
  std::sort(bull.begin(), bull.end());
  EXPECT_EQ(bull, (std::vector<std::string>{"DIR.MSG", "FRESH.MSG", "VORNEDAL.MSG"}));
}

// tools/hold_file.exe beside this test program's folder: another process
// that holds a file open for reading with the sharing it is given.
struct Holder {
  Holder(const std::string& file, const char* sharing, int ms) {
    wchar_t self[MAX_PATH];
    std::filesystem::path exe(std::wstring(self, GetModuleFileNameW(nullptr, self, MAX_PATH)));
    exe = exe.parent_path().parent_path() / "tools" / "hold_file.exe";
    std::wstring line = L"\"" + exe.wstring() + L"\" \"" +
                        std::filesystem::path(file).make_preferred().wstring() + L"\" " +
                        std::filesystem::path(sharing).wstring() + L" " + std::to_wstring(ms);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd, writeEnd;
    CreatePipe(&readEnd, &writeEnd, &inherit, 0);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                             &si, &pi);
    CloseHandle(writeEnd);
    char said[8] = {};
    DWORD got = 0;
    held = started && ReadFile(readEnd, said, 4, &got, nullptr) && got == 4 &&
           std::string(said, 4) == "held";
    CloseHandle(readEnd);
  }
  ~Holder() {
    if (!started) return;
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
  bool started = false, held = false;
  PROCESS_INFORMATION pi{};
};

// A caller's program reading the old bulletin: with a hold shorter than the
// wait the bulletin is replaced as usual; with a longer one it is written in
// place once the wait is over; a hold that shares no writing refuses it at
// once. Either way the bytes are the new ones or the old ones, and no
// temporary file is left.
TEST(RealDisk, ReplaceWholeGetsPastAReaderThatHoldsTheFile) {
  const unsigned kWaitMs = 1000;
  struct Case {
    const char* sharing;
    int holdMs;
    int code;
  } cases[] = {
      {"rw", 200, 0},    {"rw", 1800, 0},   {"rwd", 200, 0},
      {"rwd", 1800, 0},  {"r", 1800, kAccessDenied}, {"none", 1800, kAccessDenied},
  };
  for (const Case& c : cases) {
    std::string what = std::string(c.sharing) + " for " + std::to_string(c.holdMs) + " ms";
    TestDir t;
    t.Write("BULL/VORNEDAL.MSG", std::string(3000, 'o'));
    t.Enter();
    const std::string fresh = "new\r\n" + std::string(100, 'n');
    int code;
    {
      Holder holder(t / "BULL/VORNEDAL.MSG", c.sharing, c.holdMs);
      ASSERT_TRUE(holder.held) << what;
      code = ReplaceWholeWaiting("BULL\\VORNEDAL.MSG", fresh, kWaitMs);
    }
    EXPECT_EQ(code, c.code) << what;
    EXPECT_EQ(t.Read("BULL/VORNEDAL.MSG"), c.code ? std::string(3000, 'o') : fresh) << what;
    EXPECT_EQ(Names(t), std::vector<std::string>{"BULL"}) << what;
    std::vector<std::string> bull;
    for (const auto& e : std::filesystem::directory_iterator(t / "BULL"))
      bull.push_back(e.path().filename().string());
    EXPECT_EQ(bull, std::vector<std::string>{"VORNEDAL.MSG"}) << what;
  }
}

TEST(DosErrorFromWin32, OneTableForEveryCause) {
  const std::pair<unsigned long, int> cases[] = {
      {ERROR_FILE_NOT_FOUND, 2},     {ERROR_PATH_NOT_FOUND, 3},   {ERROR_INVALID_NAME, 3},
      {ERROR_TOO_MANY_OPEN_FILES, 4}, {ERROR_ACCESS_DENIED, 5},   {ERROR_SHARING_VIOLATION, 5},
      {ERROR_LOCK_VIOLATION, 5},     {ERROR_DISK_FULL, 101},      {ERROR_HANDLE_DISK_FULL, 101},
      {ERROR_WRITE_PROTECT, 150},    {ERROR_NOT_READY, 152},      {ERROR_CRC, 154},
      {ERROR_WRITE_FAULT, 160},      {ERROR_READ_FAULT, 161},     {ERROR_GEN_FAILURE, 162},
      {0, 162},
  };
  for (auto [err, code] : cases) EXPECT_EQ(DosErrorFromWin32(err), code) << err;
  for (unsigned long err = 0; err < 2000; ++err) {
    int code = DosErrorFromWin32(err);
    EXPECT_TRUE((code >= 2 && code <= 6) || code == 100 || code == 101 ||
                (code >= 150 && code <= 162))
        << err << " gives " << code;
  }
}

}  // namespace
