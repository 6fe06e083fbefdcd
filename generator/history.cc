#include "generator/history.h"

#include <cstring>

#include "common/counted_string.h"
#include "common/record_file.h"
#include "generator/fatal_open_error.h"

namespace {
constexpr size_t kDateMax = 10, kSpeedCountsOffset = 11;
constexpr size_t kMinutesActiveOffset = 61, kCallsOffset = 63, kNewUsersOffset = 65,
                 kPublicPostsOffset = 67, kPrivatePostsOffset = 69, kNetmailPostsOffset = 71,
                 kUploadsOffset = 75, kDownloadsOffset = 77, kUploadKBOffset = 79,
                 kDownloadKBOffset = 83;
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
uint16_t HistoryRecord::minutesActive() const { return ReadU16(&bytes[kMinutesActiveOffset]); }
uint16_t HistoryRecord::calls() const { return ReadU16(&bytes[kCallsOffset]); }
uint16_t HistoryRecord::newUsers() const { return ReadU16(&bytes[kNewUsersOffset]); }
uint16_t HistoryRecord::publicPosts() const { return ReadU16(&bytes[kPublicPostsOffset]); }
uint16_t HistoryRecord::privatePosts() const { return ReadU16(&bytes[kPrivatePostsOffset]); }
uint16_t HistoryRecord::netmailPosts() const { return ReadU16(&bytes[kNetmailPostsOffset]); }
uint16_t HistoryRecord::uploads() const { return ReadU16(&bytes[kUploadsOffset]); }
uint16_t HistoryRecord::downloads() const { return ReadU16(&bytes[kDownloadsOffset]); }
int32_t HistoryRecord::uploadKB() const { return ReadI32(&bytes[kUploadKBOffset]); }
int32_t HistoryRecord::downloadKB() const { return ReadI32(&bytes[kDownloadKBOffset]); }

void AddToTotals(const uint8_t* day, HistoryTotals& t) {
  t.calls = Add(t.calls, ReadU16(day + kCallsOffset));
  t.minutesActive = Add(t.minutesActive, ReadU16(day + kMinutesActiveOffset));
  t.newUsers = Add(t.newUsers, ReadU16(day + kNewUsersOffset));
  t.publicPosts = Add(t.publicPosts, ReadU16(day + kPublicPostsOffset));
  t.privatePosts = Add(t.privatePosts, ReadU16(day + kPrivatePostsOffset));
  t.netmailPosts = Add(t.netmailPosts, ReadU16(day + kNetmailPostsOffset));
  t.uploads = Add(t.uploads, ReadU16(day + kUploadsOffset));
  t.downloads = Add(t.downloads, ReadU16(day + kDownloadsOffset));
  t.uploadKB = Add(t.uploadKB, static_cast<uint32_t>(ReadI32(day + kUploadKBOffset)));
  t.downloadKB = Add(t.downloadKB, static_cast<uint32_t>(ReadI32(day + kDownloadKBOffset)));
}

void LoadHistory(Console& console, DiskInterface& disk, const std::string& dataPath,
                 HistoryRecord& today, HistoryTotals& totals, SpeedBuckets& speeds) {
  totals = HistoryTotals{};
  speeds = SpeedBuckets{};
  RecordFile file;
  if (file.Open(disk, dataPath + kFileName, kHistoryRecordSize, "LoadHistory") != 0)
    FatalOpenError(console, kFileName);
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
