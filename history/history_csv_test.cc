#include "history/history_csv.h"

#include <gtest/gtest.h>

#include <limits>

#include "history/history_fold.h"

namespace {

// Every length a counter can have, and the values either side of where the
// way of writing it changes, read as the standard library writes them.
TEST(CsvCounters, AreWrittenAsTheStandardLibraryWritesThem) {
  const int32_t values[] = {0,     1,     9,     10,     99,     100,     999,      1000,
                            9999,  10000, 65535, 99999,  100000, 1234567, 99999999, 100000000,
                            -1,    -9999, std::numeric_limits<int32_t>::max(),
                            std::numeric_limits<int32_t>::min()};
  for (int32_t v : values) {
    RecordFields c{};
    c[0] = v, c[9] = v, c[14] = v;
    char row[kMaxCsvRow];
    std::string got(row, PutCsvCounters(row, c));
    std::string n = std::to_string(v);
    EXPECT_EQ(got, "," + n + ",0,0,0,0,0,0,0,0," + n + ",0,0,0,0," + n + "\r\n") << v;
  }
}

}  // namespace
