#include "common/record_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/io_error.h"
#include "common/memory_disk.h"

namespace {

TEST(RecordFile, ReadsWholeRecordsAndFailsOnTheIncompleteLast) {
  MemoryDisk disk;
  std::string data;
  for (int i = 0; i < 5000; ++i) data += std::string(103, static_cast<char>(i % 251));
  disk.Put("HIST.DAT", data + "xyz");  // crosses buffer boundaries, ends with 3 stray bytes
  RecordFile f;
  ASSERT_EQ(f.Open(disk, "HIST.DAT", 103, "LoadHistory"), 0);
  uint8_t rec[103];
  int n = 0;
  try {
    while (!f.AtEnd()) {
      f.Read(rec);
      ASSERT_EQ(rec[0], static_cast<uint8_t>(n % 251));
      ASSERT_EQ(rec[102], static_cast<uint8_t>(n % 251));
      ++n;
    }
    FAIL() << "the incomplete record was read";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, 100);
    EXPECT_EQ(e.where, "LoadHistory HIST.DAT");
    EXPECT_EQ(RuntimeErrorLine(e), "Runtime error 100 at LoadHistory HIST.DAT.");
  }
  EXPECT_EQ(n, 5000);
}

// Records served in place come whole and in order whatever the reads bring:
// short reads, a first read that fills the small buffer, a cut last record.
TEST(RecordFile, RecordsInPlaceAreWholeWhateverTheReadsBring) {
  std::string data;
  for (int i = 0; i < 3000; ++i) data += std::string(145, static_cast<char>(i % 251));
  struct Case {
    size_t shortReads;  // 0: reads bring all they can
    std::string tail;   // after the whole records
  } cases[] = {{0, ""}, {0, "xy"}, {144, ""}, {146, "z"}, {1, ""}, {4095, "tail"}, {5000, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE("short reads " + std::to_string(c.shortReads) + ", tail " + c.tail);
    MemoryDisk disk;
    disk.Put("X.FB", data + c.tail);
    disk.ShortReads(c.shortReads);
    RecordFile f;
    ASSERT_EQ(f.Open(disk, "X.FB", 145, "ScanFileAreas"), 0);
    int n = 0, code = 0;
    try {
      for (auto run = f.NextRecords(); !run.empty(); run = f.NextRecords()) {
        ASSERT_EQ(run.size() % 145, 0u);
        for (size_t at = 0; at < run.size(); at += 145, ++n)
          ASSERT_EQ(std::string(reinterpret_cast<const char*>(&run[at]), 145),
                    std::string(145, static_cast<char>(n % 251)))
              << "record " << n;
      }
    } catch (const IoError& e) {
      code = e.code;
    }
    EXPECT_EQ(n, 3000);
    EXPECT_EQ(code, c.tail.empty() ? 0 : 100);
  }
}

// A list the board appends to while it is read: the read that ends inside a
// record is no cut file while the file has grown since it was opened; one
// that stops growing with a record half written, or never grew, is.
TEST(RecordFile, AShortLastRecordOfAGrowingFileIsReadOnToItsNewSize) {
  auto rec = [](int n) { return std::string(145, static_cast<char>('a' + n)); };
  std::string half = rec(2).substr(0, 60), rest = rec(2).substr(60);
  struct Case {
    const char* name;
    std::string start;
    std::vector<std::string> growth;  // one piece before each read
    int records;                      // read whole; -1 for a cut file (100)
  } cases[] = {
      {"the rest after two empty reads", rec(0) + rec(1), {half, "", "", rest}, 3},
      {"the rest and one more record", rec(0) + rec(1), {half, "", rest + rec(3)}, 4},
      {"a record half written at the open", rec(0) + rec(1) + half, {"", "", rest}, -1},
      {"growth that stops inside a record", rec(0) + rec(1), {half, ""}, -1},
      {"a cut file", rec(0) + rec(1) + half, {}, -1},
  };
  for (bool inPlace : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (inPlace ? ", in place" : ", copied"));
      MemoryDisk disk;
      disk.Put("X.FB", c.start);
      disk.GrowOnReads("X.FB", c.growth);
      RecordFile f;
      ASSERT_EQ(f.Open(disk, "X.FB", 145, "ScanFileAreas"), 0);
      std::string got;
      int code = 0;
      try {
        if (inPlace) {
          for (auto run = f.NextRecords(); !run.empty(); run = f.NextRecords())
            got.append(reinterpret_cast<const char*>(run.data()), run.size());
        } else {
          uint8_t r[145];
          while (!f.AtEnd()) {
            f.Read(r);
            got.append(reinterpret_cast<const char*>(r), 145);
          }
        }
      } catch (const IoError& e) {
        code = e.code;
      }
      std::string whole;
      for (int n = 0; n < c.records; ++n) whole += rec(n);
      EXPECT_EQ(code, c.records < 0 ? 100 : 0);
      if (c.records >= 0) {
        EXPECT_EQ(got, whole);
      }
    }
}

TEST(RecordFile, WritesAtARecordAndKeepsTheRest) {
  MemoryDisk disk;
  disk.Put("X.CFG", std::string(10, 'a'));
  RecordFile f;
  ASSERT_EQ(f.Open(disk, "X.CFG", 4, "Save"), 0);
  f.SeekRecord(1);
  const uint8_t rec[4] = {'b', 'b', 'b', 'b'};
  f.Write(rec);
  f.Close();
  EXPECT_EQ(disk.Content("X.CFG"), "aaaabbbbaa");

  // After a read, the write goes to the record that follows, not to where
  // the buffer has read ahead to.
  ASSERT_EQ(f.Open(disk, "X.CFG", 4, "Save"), 0);
  uint8_t first[4];
  f.Read(first);
  const uint8_t c[4] = {'c', 'c', 'c', 'c'};
  f.Write(c);
  f.Close();
  EXPECT_EQ(disk.Content("X.CFG"), "aaaaccccaa");
}

TEST(RecordFile, OpenNeverCreatesAndNeedsWriteAccess) {
  MemoryDisk disk;
  disk.Put("RO.DAT", "1234");
  disk.SetReadOnly("RO.DAT");
  RecordFile f;
  EXPECT_EQ(f.Open(disk, "NEW.DAT", 4, "x"), kFileNotFound);
  EXPECT_EQ(f.Open(disk, "RO.DAT", 4, "x"), kAccessDenied);
  EXPECT_EQ(disk.Entries(), std::vector<std::string>{"RO.DAT"});
  try {
    f.Create(disk, "NODIR\\NEW.DAT", 4, "Make");
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_EQ(RuntimeErrorLine(e), "Runtime error 003 at Make NODIR\\NEW.DAT.");
  }
}

// Every failed transfer of a record file throws its own code with the step
// and the file's name.
TEST(RecordFile, FailedTransfersThrowTheirCodes) {
  struct Case {
    const char* name;
    std::function<void(MemoryDisk&)> fault;
    int code;
  } cases[] = {
      {"read", [](MemoryDisk& d) { d.FailOperation(2, kHardwareFailure); }, 162},
      {"seek", [](MemoryDisk& d) { d.FailOperation(3, kDriveNotReady); }, 152},
      {"write", [](MemoryDisk& d) { d.FailOperation(4, kDeviceWriteFault); }, 160},
      {"close", [](MemoryDisk& d) { d.FailOperation(5, kWriteProtected); }, 150},
      {"read error in the second record",
       [](MemoryDisk& d) { d.FailReadsAfter(150, kDeviceReadFault); }, 161},
      {"disk full", [](MemoryDisk& d) { d.FailWritesAfter(1, kDiskWriteError); }, 101},
  };
  for (const Case& c : cases) {
    MemoryDisk disk;
    disk.Put("DATA\\AREAS.DAT", std::string(3 * 103, 'r'));
    c.fault(disk);
    // Operations: open, read (one for both records), seek, write, close.
    RecordFile f;
    int got = 0;
    try {
      ASSERT_EQ(f.Open(disk, "DATA\\AREAS.DAT", 103, "Scan"), 0) << c.name;
      uint8_t rec[103];
      f.Read(rec);
      f.Read(rec);
      f.SeekRecord(0);
      f.Write(rec);
      f.Close();
    } catch (const IoError& e) {
      got = e.code;
      EXPECT_EQ(e.where, "Scan DATA\\AREAS.DAT") << c.name;
    }
    EXPECT_EQ(got, c.code) << c.name;
  }
}

TEST(TextReader, LinesEndWithCrCrLfOrLfAndByte26EndsTheFile) {
  MemoryDisk disk;
  disk.Put("L.TXT", std::string("one\rtwo\r\nthree\n\r\nlong line here\r\x1a" "after"));
  TextReader r;
  ASSERT_EQ(r.Open(disk, "L.TXT", "LoadAvoidList"), 0);
  std::vector<std::string> lines;
  while (!r.AtEnd()) lines.push_back(r.ReadLine(8));
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "", "long lin"}));
}

TEST(TextReader, ALastLineWithoutEndIsALine) {
  MemoryDisk disk;
  disk.Put("L.TXT", "a\r\nb");
  TextReader r;
  ASSERT_EQ(r.Open(disk, "L.TXT", "x"), 0);
  EXPECT_EQ(r.ReadLine(8), "a");
  EXPECT_FALSE(r.AtEnd());
  EXPECT_EQ(r.ReadLine(8), "b");
  EXPECT_TRUE(r.AtEnd());
}

TEST(TextReader, OpensReadOnlyFilesAndThrowsOnAReadError) {
  MemoryDisk disk;
  disk.Put("L.TXT", "first\r\nsecond\r\n");
  disk.SetReadOnly("L.TXT");
  disk.FailReadsAfter(3, kDeviceReadFault);
  TextReader r;
  ASSERT_EQ(r.Open(disk, "L.TXT", "LoadAvoidList"), 0);
  try {
    r.ReadLine(8);
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_EQ(RuntimeErrorLine(e), "Runtime error 161 at LoadAvoidList L.TXT.");
  }
}

}  // namespace
