#include "board/history.h"

#include <cstring>

#include "common/record_file.h"
#include "board/fatal_open_error.h"

namespace {
using namespace history_field;

int32_t Add(int32_t sum, uint32_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(sum) + value);
}
}  // namespace

std::string HistoryRecord::date() const { return Get(bytes, kDate); }
std::array<uint16_t, kSpeedCounters> HistoryRecord::speedCounts() const {
  return Get(bytes, kSpeedCounts);
}
uint16_t HistoryRecord::minutesActive() const { return Get(bytes, kMinutesActive); }
uint16_t HistoryRecord::calls() const { return Get(bytes, kCalls); }
uint16_t HistoryRecord::newUsers() const { return Get(bytes, kNewUsers); }
uint16_t HistoryRecord::publicPosts() const { return Get(bytes, kPublicPosts); }
uint16_t HistoryRecord::privatePosts() const { return Get(bytes, kPrivatePosts); }
uint16_t HistoryRecord::netmailPosts() const { return Get(bytes, kNetmailPosts); }
uint16_t HistoryRecord::uploads() const { return Get(bytes, kUploads); }
uint16_t HistoryRecord::downloads() const { return Get(bytes, kDownloads); }
int32_t HistoryRecord::uploadKB() const { return Get(bytes, kUploadKB); }
int32_t HistoryRecord::downloadKB() const { return Get(bytes, kDownloadKB); }

void AddToTotals(const uint8_t* record, HistoryTotals& t) {
  std::span<const uint8_t> day(record, kHistoryRecordSize);
  t.calls = Add(t.calls, Get(day, kCalls));
  t.minutesActive = Add(t.minutesActive, Get(day, kMinutesActive));
  t.newUsers = Add(t.newUsers, Get(day, kNewUsers));
  t.publicPosts = Add(t.publicPosts, Get(day, kPublicPosts));
  t.privatePosts = Add(t.privatePosts, Get(day, kPrivatePosts));
  t.netmailPosts = Add(t.netmailPosts, Get(day, kNetmailPosts));
  t.uploads = Add(t.uploads, Get(day, kUploads));
  t.downloads = Add(t.downloads, Get(day, kDownloads));
  t.uploadKB = Add(t.uploadKB, static_cast<uint32_t>(Get(day, kUploadKB)));
  t.downloadKB = Add(t.downloadKB, static_cast<uint32_t>(Get(day, kDownloadKB)));
}
void LoadHistory(Console& console, DiskInterface& disk, const std::string& dataPath,
                 HistoryRecord& today, HistoryTotals& totals, SpeedBuckets& speeds) {
  totals = HistoryTotals{};
  speeds = SpeedBuckets{};
  RecordFile file;
  if (file.Open(disk, dataPath + kHistoryFileName, kHistoryRecordSize, "LoadHistory") != 0)
    FatalOpenError(console, kHistoryFileName);
  // Summed in place, a buffer at a time, into a local record: reading a
  // field back from a copy just made, or through a reference the bytes may
  // alias, stalls each record. Only the last day is kept.
  HistoryTotals sum;
  for (auto days = file.NextRecords(); !days.empty(); days = file.NextRecords()) {
    for (size_t at = 0; at < days.size(); at += kHistoryRecordSize) AddToTotals(&days[at], sum);
    std::memcpy(today.bytes.data(), &days[days.size() - kHistoryRecordSize], kHistoryRecordSize);
  }
  totals = sum;
  speeds = SpeedBucketsFrom(today.speedCounts());
  file.Close();
}
