#include "common/record_file.h"

#include <gtest/gtest.h>

#include "common/io_error.h"
#include "common/test_dir.h"

namespace {

TEST(RecordFile, ReadsWholeRecordsAndFailsOnTheIncompleteLast) {
  TestDir t;
  std::string data;
  for (int i = 0; i < 5000; ++i) data += std::string(103, static_cast<char>(i % 251));
  t.Write("HIST.DAT", data + "xyz");  // crosses buffer boundaries, ends with 3 stray bytes
  t.Enter();
  RecordFile f;
  ASSERT_EQ(f.Open(RealDisk(), "HIST.DAT", 103, "LoadHistory"), 0);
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

TEST(RecordFile, WritesAtARecordAndKeepsTheRest) {
  TestDir t;
  t.Write("X.CFG", std::string(10, 'a'));
  t.Enter();
  RecordFile f;
  ASSERT_EQ(f.Open(RealDisk(), "X.CFG", 4, "Save"), 0);
  f.SeekRecord(1);
  const uint8_t rec[4] = {'b', 'b', 'b', 'b'};
  f.Write(rec);
  f.Close();
  EXPECT_EQ(t.Read("X.CFG"), "aaaabbbbaa");

  // After a read, the write goes to the record that follows, not to where
  // the buffer has read ahead to.
  ASSERT_EQ(f.Open(RealDisk(), "X.CFG", 4, "Save"), 0);
  uint8_t first[4];
  f.Read(first);
  const uint8_t c[4] = {'c', 'c', 'c', 'c'};
  f.Write(c);
  f.Close();
  EXPECT_EQ(t.Read("X.CFG"), "aaaaccccaa");
}

TEST(TextReader, LinesEndWithCrCrLfOrLfAndByte26EndsTheFile) {
  TestDir t;
  t.Write("L.TXT", std::string("one\rtwo\r\nthree\n\r\nlong line here\r\x1a" "after"));
  t.Enter();
  TextReader r;
  ASSERT_EQ(r.Open(RealDisk(), "L.TXT", "LoadAvoidList"), 0);
  std::vector<std::string> lines;
  while (!r.AtEnd()) lines.push_back(r.ReadLine(8));
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "", "long lin"}));
}

TEST(TextReader, ALastLineWithoutEndIsALine) {
  TestDir t;
  t.Write("L.TXT", "a\r\nb");
  t.Enter();
  TextReader r;
  ASSERT_EQ(r.Open(RealDisk(), "L.TXT", "x"), 0);
  EXPECT_EQ(r.ReadLine(8), "a");
  EXPECT_FALSE(r.AtEnd());
  EXPECT_EQ(r.ReadLine(8), "b");
  EXPECT_TRUE(r.AtEnd());
}

}  // namespace
