#include "history/history_csv.h"

#include <gtest/gtest.h>

#include <limits>

#include "history/history_fold.h"

namespace {

// Every length a counter can have, and the values either side of where the
// way of writing it changes, read as the standard library writes them.
TEST(CsvCounters, AreWrittenAsTheStandardLibraryWritesThem) {
  const int64_t values[] = {0,        1,         9,          10,         99,
                            100,      999,       1000,       9999,       10000,
                            65535,    99999,     100000,     1234567,    10000000,
                            20000001, 99999999,  100000000,  2147483647, -1,
                            -2147483647 - 1,     std::numeric_limits<int64_t>::max()};
  for (int64_t v : values) {
    Counters c;
    c.calls = v, c.downloadKB = v, c.speeds[4] = v;
    char row[kMaxCsvRow];
    std::string got(row, PutCsvCounters(row, c));
    std::string n = std::to_string(v);
    EXPECT_EQ(got, "," + n + ",0,0,0,0,0,0,0,0," + n + ",0,0,0,0," + n + "\r\n") << v;
  }
}

}  // namespace
