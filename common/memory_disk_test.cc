#include "common/memory_disk.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/io_error.h"

namespace {

std::string ReadAll(DiskFile& f) {
  std::string out;
  uint8_t buf[7];
  for (long got; (got = f.Read(buf, sizeof buf)) > 0;) out.append(reinterpret_cast<char*>(buf), got);
  return out;
}

long WriteText(DiskFile& f, std::string_view text) {
  return f.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(MemoryDisk, NamesAreDosNames) {
  struct Case {
    const char* put;
    const char* asked;
    bool found;
  } cases[] = {
      {"C:\\TG\\CONFIG.TG", "c:\\tg\\config.tg", true},
      {"C:\\TG\\CONFIG.TG", "C:/TG//Config.Tg", true},
      {"C:\\TG\\CONFIG.TG", "C:TG\\CONFIG.TG", true},  // a drive without its backslash
      {"TG\\DATA\\HISTORY.DAT", "\\TG\\DATA\\HISTORY.DAT", true},
      {"C:\\TG\\CONFIG.TG", "C:\\CONFIG.TG", false},
      {"C:\\TG\\CONFIG.TG", "C:\\TG\\CONFIG.TG.", false},
      {"\x84RGER.FB", "\x84rger.fb", true},
      {"\x84RGER.FB", "\x8ERGER.FB", false},  // only a to z change case
  };
  for (const Case& c : cases) {
    MemoryDisk disk;
    disk.Put(c.put, "x");
    std::unique_ptr<DiskFile> f;
    EXPECT_EQ(disk.OpenForReading(c.asked, &f), c.found ? 0 : kFileNotFound)
        << c.put << " as " << c.asked;
    EXPECT_EQ(disk.Content(c.asked).has_value(), c.found) << c.put << " as " << c.asked;
  }
  MemoryDisk disk;
  disk.Put("c:\\tg\\data\\fareas.dat", "");
  EXPECT_EQ(disk.Entries(),
            (std::vector<std::string>{"C:\\", "C:\\TG\\", "C:\\TG\\DATA\\", "C:\\TG\\DATA\\FAREAS.DAT"}));
}

TEST(MemoryDisk, OpenFailuresCarryDosCodes) {
  MemoryDisk disk;
  disk.Put("TG\\CONFIG.TG", "c");
  disk.Put("TG\\LOCKED.MSG", "old");
  disk.SetReadOnly("tg\\locked.msg");
  disk.AddFolder("TG\\VORNEDAL.CFG");
  disk.AddFolder("EMPTY");
  struct Case {
    const char* name;
    int existing, reading, create, replace;
  } cases[] = {
      {"TG\\CONFIG.TG", 0, 0, 0, 0},
      {"TG\\MISSING.DAT", kFileNotFound, kFileNotFound, 0, 0},
      {"NOPE\\CONFIG.TG", kPathNotFound, kPathNotFound, kPathNotFound, kPathNotFound},
      {"TG\\CONFIG.TG\\X", kPathNotFound, kPathNotFound, kPathNotFound, kPathNotFound},
      {"TG\\VORNEDAL.CFG", kAccessDenied, kAccessDenied, kAccessDenied, kAccessDenied},
      {"EMPTY\\", kAccessDenied, kAccessDenied, kAccessDenied, kAccessDenied},
      {"TG\\LOCKED.MSG", kAccessDenied, 0, kAccessDenied, kAccessDenied},
      {"", kFileNotFound, kFileNotFound, kPathNotFound, kPathNotFound},
  };
  for (const Case& c : cases) {
    MemoryDisk d = disk;
    std::unique_ptr<DiskFile> f;
    EXPECT_EQ(d.OpenExisting(c.name, &f), c.existing) << c.name;
    EXPECT_EQ(d.OpenForReading(c.name, &f), c.reading) << c.name;
    EXPECT_EQ(d.ReplaceWhole(c.name, "new"), c.replace) << c.name;
    EXPECT_EQ(d.Create(c.name, &f), c.create) << c.name;
  }
  EXPECT_EQ(disk.Content("TG\\LOCKED.MSG"), "old");
  EXPECT_EQ(disk.Content("TG\\CONFIG.TG"), "c") << "a copy shares no file";
  std::unique_ptr<DiskFile> f;
  ASSERT_EQ(disk.OpenForReading("TG\\LOCKED.MSG", &f), 0);
  EXPECT_EQ(WriteText(*f, "x"), -kAccessDenied);
  EXPECT_EQ(ReadAll(*f), "old");
}

TEST(MemoryDisk, StatSaysWhatStandsUnderAName) {
  MemoryDisk disk;
  disk.Put("TG\\CONFIG.TG", "abc");
  disk.SetModified("tg\\config.tg", 2222164800);  // 2040
  disk.AddFolder("TG\\AREA");
  struct Case {
    const char* name;
    int code;
    FileStat::Type type;
    uint64_t size;
    int64_t modified;
  } cases[] = {
      {"tg/config.tg", 0, FileStat::kFile, 3, 2222164800},
      {"TG\\AREA", 0, FileStat::kFolder, 0, 0},
      {"TG\\AREA\\", 0, FileStat::kFolder, 0, 0},
      {"", 0, FileStat::kFolder, 0, 0},
      {"TG\\MISSING.DAT", kFileNotFound},
      {"NOPE\\CONFIG.TG", kPathNotFound},
      {"TG\\CONFIG.TG\\", kPathNotFound},
      {"TG\\CONFIG.TG\\X", kPathNotFound},
  };
  for (const Case& c : cases) {
    FileStat st;
    ASSERT_EQ(disk.Stat(c.name, &st), c.code) << c.name;
    if (c.code) continue;
    EXPECT_EQ(st.type, c.type) << c.name;
    EXPECT_EQ(st.size, c.size) << c.name;
    EXPECT_EQ(st.modified, c.modified) << c.name;
  }
  // A look is an operation, so a fault can come in it.
  disk.FailOperation(disk.Operations() + 1, kDriveNotReady);
  FileStat st;
  EXPECT_EQ(disk.Stat("TG\\CONFIG.TG", &st), kDriveNotReady);
}

TEST(MemoryDisk, FilesReadWriteSeekAndCreateEmpties) {
  MemoryDisk disk;
  disk.Put("X.CFG", "aaaaaaaaaa");
  std::unique_ptr<DiskFile> f, g;
  ASSERT_EQ(disk.OpenExisting("X.CFG", &f), 0);
  uint8_t buf[4];
  EXPECT_EQ(f->Read(buf, 4), 4);
  EXPECT_EQ(WriteText(*f, "bb"), 2);
  EXPECT_EQ(f->Seek(12), 0);
  EXPECT_EQ(WriteText(*f, "c"), 1);  // past the end: the gap is zeros
  EXPECT_EQ(f->Close(), 0);
  EXPECT_EQ(disk.Content("X.CFG"), std::string("aaaabbaaaa\0\0c", 13));
  EXPECT_EQ(f->Read(buf, 4), -kInvalidHandle);

  ASSERT_EQ(disk.OpenForReading("X.CFG", &f), 0);
  ASSERT_EQ(disk.Create("x.cfg", &g), 0);
  EXPECT_EQ(disk.Content("X.CFG"), "");
  EXPECT_EQ(WriteText(*g, "new"), 3);
  EXPECT_EQ(ReadAll(*f), "new");  // one file, two handles

  // A whole replace is a new file: a reader of the old one reads it on.
  ASSERT_EQ(disk.OpenForReading("X.CFG", &f), 0);
  ASSERT_EQ(disk.ReplaceWhole("X.CFG", "replaced"), 0);
  EXPECT_EQ(ReadAll(*f), "new");
  EXPECT_EQ(disk.Content("X.CFG"), "replaced");
  disk.Remove("x.cfg");
  EXPECT_EQ(disk.Entries(), std::vector<std::string>{});
}

TEST(MemoryDisk, TheNthOperationFailsWithItsCode) {
  // Open, read, read (the end), seek, write, close: six operations.
  auto run = [](MemoryDisk& disk) {
    std::vector<long> results;
    std::unique_ptr<DiskFile> f;
    results.push_back(disk.OpenExisting("A.DAT", &f));
    if (!f) return results;
    uint8_t buf[8];
    results.push_back(f->Read(buf, 8));
    results.push_back(f->Read(buf, 8));
    results.push_back(f->Seek(0));
    results.push_back(WriteText(*f, "xy"));
    results.push_back(f->Close());
    return results;
  };
  const std::vector<std::vector<long>> expected = {
      {5},
      {0, -150, 3, 0, 2, 0},
      {0, 3, -152, 0, 2, 0},
      {0, 3, 0, 160, 2, 0},
      {0, 3, 0, 0, -161, 0},
      {0, 3, 0, 0, 2, 162},
      {0, 3, 0, 0, 2, 0},
  };
  const int codes[] = {5, 150, 152, 160, 161, 162, 101};
  for (uint64_t n = 1; n <= 7; ++n) {
    MemoryDisk disk;
    disk.Put("A.DAT", "abc");
    disk.FailOperation(n, codes[n - 1]);
    EXPECT_EQ(run(disk), expected[n - 1]) << "operation " << n;
    EXPECT_EQ(disk.Operations(), n == 1 ? 1u : 6u);
  }
  MemoryDisk disk;
  disk.Put("A.DAT", "abc");
  disk.FailOperation(1, 5);
  disk.ClearFaults();
  EXPECT_EQ(run(disk), expected.back());
}

TEST(MemoryDisk, ReadsFailOnceTheirBytesAreUsed) {
  MemoryDisk disk;
  disk.Put("TG\\FILES\\UTILS.FB", "0123456789");
  disk.Put("TG\\FILES\\GAMES.FB", "0123456789");
  disk.FailReadsAfter(6, kHardwareFailure, "UTILS.FB");
  std::unique_ptr<DiskFile> f;
  uint8_t buf[4];
  ASSERT_EQ(disk.OpenForReading("TG\\FILES\\GAMES.FB", &f), 0);
  EXPECT_EQ(ReadAll(*f), "0123456789");  // another file: not counted
  ASSERT_EQ(disk.OpenForReading("TG\\FILES\\UTILS.FB", &f), 0);
  EXPECT_EQ(f->Read(buf, 4), 4);
  EXPECT_EQ(f->Read(buf, 4), 2);  // cut at the limit
  EXPECT_EQ(f->Read(buf, 4), -kHardwareFailure);
  EXPECT_EQ(f->Read(buf, 4), -kHardwareFailure);

  disk.FailReadsAfter(0, kDriveNotReady);
  ASSERT_EQ(disk.OpenForReading("TG\\FILES\\GAMES.FB", &f), 0);
  EXPECT_EQ(f->Read(buf, 4), -kDriveNotReady);
}

TEST(MemoryDisk, WritesFailOnceTheirBytesAreUsedAndAReplaceKeepsTheOldFile) {
  MemoryDisk disk;
  disk.Put("BULL\\VORNEDAL.MSG", "old bulletin");
  disk.Put("VORNEDAL.CFG", "");
  disk.FailWritesAfter(5, kDiskWriteError, "VORNEDAL.MSG");
  std::unique_ptr<DiskFile> f;
  ASSERT_EQ(disk.OpenExisting("VORNEDAL.CFG", &f), 0);
  EXPECT_EQ(WriteText(*f, "not counted"), 11);
  EXPECT_EQ(disk.ReplaceWhole("BULL\\VORNEDAL.MSG", "new bulletin"), kDiskWriteError);
  EXPECT_EQ(disk.Content("BULL\\VORNEDAL.MSG"), "old bulletin");
  ASSERT_EQ(disk.Create("BULL\\VORNEDAL.MSG", &f), 0);
  EXPECT_EQ(WriteText(*f, "ab"), 2);
  EXPECT_EQ(WriteText(*f, "cdef"), -kDiskWriteError);  // the bytes below the limit are there
  EXPECT_EQ(WriteText(*f, "g"), -kDiskWriteError);
  EXPECT_EQ(disk.Content("BULL\\VORNEDAL.MSG"), "abcde");

  MemoryDisk full;
  full.Put("VORNEDAL.MSG", "old");
  full.FailWritesAfter(100, kDiskWriteError);
  EXPECT_EQ(full.ReplaceWhole("VORNEDAL.MSG", std::string(100, 'x')), 0);
  EXPECT_EQ(full.ReplaceWhole("VORNEDAL.MSG", "y"), kDiskWriteError);
  EXPECT_EQ(full.Content("VORNEDAL.MSG"), std::string(100, 'x'));
  full.ClearFaults();
  full.FailOperation(full.Operations() + 1, kWriteProtected);
  EXPECT_EQ(full.ReplaceWhole("VORNEDAL.MSG", "z"), kWriteProtected);
  EXPECT_EQ(full.Content("VORNEDAL.MSG"), std::string(100, 'x'));
  EXPECT_EQ(full.Entries(), std::vector<std::string>{"VORNEDAL.MSG"});  // nothing left beside it
}

// A streamed replace puts its pieces in place together, or nothing: a
// failed write (which stands even if the producer goes on), a code of the
// producer and an exception out of it all keep the old file.
TEST(MemoryDisk, AStreamedReplaceIsWholeOrNothing) {
  struct Case {
    const char* what;
    uint64_t writeLimit;  // 0: none
    int producerCode;
    bool throws;
    int code;
    std::string content;
  };
  const Case cases[] = {
      {"pieces in order", 0, 0, false, 0, "abcdef"},
      {"a write fails and the producer goes on", 4, 0, false, kDiskWriteError, "old"},
      {"the producer gives up", 0, kAccessDenied, false, kAccessDenied, "old"},
      {"the producer throws", 0, 0, true, -1, "old"},
  };
  for (const Case& c : cases) {
    MemoryDisk disk;
    disk.Put("BULL\\OUT.CSV", "old");
    if (c.writeLimit) disk.FailWritesAfter(c.writeLimit, kDiskWriteError);
    auto produce = [&](const DiskInterface::ContentSink& put) {
      (void)put("abc");
      (void)put("def");
      if (c.throws) throw std::runtime_error("stop");
      return c.producerCode;
    };
    int code = -1;
    try {
      code = disk.ReplaceWholeFrom("BULL\\OUT.CSV", produce);
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(code, c.code) << c.what;
    EXPECT_EQ(disk.Content("BULL\\OUT.CSV"), c.content) << c.what;
    EXPECT_EQ(disk.Entries(), (std::vector<std::string>{"BULL\\", "BULL\\OUT.CSV"})) << c.what;
  }
  // A failed replace gives its bytes back: the limit is still there for the next.
  MemoryDisk disk;
  disk.FailWritesAfter(5, kDiskWriteError);
  EXPECT_EQ(disk.ReplaceWholeFrom("A", [](auto& put) { return put("abc") | put("def"); }),
            kDiskWriteError);
  EXPECT_EQ(disk.ReplaceWhole("A", "abcde"), 0);
}

}  // namespace
