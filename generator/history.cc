#include "generator/history.h"

#include "common/counted_string.h"
#include "common/record_file.h"
#include "generator/fatal_open_error.h"

namespace {
constexpr size_t kDateMax = 10, kSpeedCountsOffset = 11;
constexpr char kFileName[] = "HISTORY.DAT";

int32_t Add(int32_t sum, uint32_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(sum) + value);
}
}  // namespace

std::string HistoryRecord::date() const {
  return ReadCounted(bytes.data(), kHistoryRecordSize, 0, kDateMax);
}
std::array<uint16_t, kSpeedCounters> HistoryRecord::speedCounts() const {
  std::array<uint16_t, kSpeedCounters> c{};
  for (int i = 0; i < kSpeedCounters; ++i) c[i] = ReadU16(&bytes[kSpeedCountsOffset + 2 * i]);
  return c;
}
uint16_t HistoryRecord::minutesActive() const { return ReadU16(&bytes[61]); }
uint16_t HistoryRecord::calls() const { return ReadU16(&bytes[63]); }
uint16_t HistoryRecord::newUsers() const { return ReadU16(&bytes[65]); }
uint16_t HistoryRecord::publicPosts() const { return ReadU16(&bytes[67]); }
uint16_t HistoryRecord::privatePosts() const { return ReadU16(&bytes[69]); }
uint16_t HistoryRecord::netmailPosts() const { return ReadU16(&bytes[71]); }
uint16_t HistoryRecord::uploads() const { return ReadU16(&bytes[75]); }
uint16_t HistoryRecord::downloads() const { return ReadU16(&bytes[77]); }
int32_t HistoryRecord::uploadKB() const { return ReadI32(&bytes[79]); }
int32_t HistoryRecord::downloadKB() const { return ReadI32(&bytes[83]); }

void AddToTotals(const HistoryRecord& d, HistoryTotals& t) {
  t.calls = Add(t.calls, d.calls());
  t.minutesActive = Add(t.minutesActive, d.minutesActive());
  t.newUsers = Add(t.newUsers, d.newUsers());
  t.publicPosts = Add(t.publicPosts, d.publicPosts());
  t.privatePosts = Add(t.privatePosts, d.privatePosts());
  t.netmailPosts = Add(t.netmailPosts, d.netmailPosts());
  t.uploads = Add(t.uploads, d.uploads());
  t.downloads = Add(t.downloads, d.downloads());
  t.uploadKB = Add(t.uploadKB, static_cast<uint32_t>(d.uploadKB()));
  t.downloadKB = Add(t.downloadKB, static_cast<uint32_t>(d.downloadKB()));
}

void LoadHistory(Console& console, DiskInterface& disk, const std::string& dataPath,
                 HistoryRecord& today, HistoryTotals& totals, SpeedBuckets& speeds) {
  totals = HistoryTotals{};
  speeds = SpeedBuckets{};
  RecordFile file;
  if (file.Open(disk, dataPath + kFileName, kHistoryRecordSize, "LoadHistory") != 0)
    FatalOpenError(console, kFileName, 3);
  while (!file.AtEnd()) {
    file.Read(today.bytes.data());
    AddToTotals(today, totals);
  }
  speeds = SpeedBucketsFrom(today.speedCounts());
  file.Close();
}
