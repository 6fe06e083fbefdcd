#include "history/history_csv.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <utility>

#include "common/cp437.h"
#include "history/history_date.h"
#include "history/history_fold.h"

namespace {

// The numbers under 10,000 in decimal, the first digit in the lowest byte,
// with the text's length in the upper half.
constexpr uint32_t kSmall = 10000;
constexpr std::array<uint64_t, kSmall> kDecimal = [] {
  std::array<uint64_t, kSmall> table{};
  for (uint32_t v = 0; v < kSmall; ++v) {
    uint64_t text = 0, length = 0;
    for (uint32_t rest = v; length == 0 || rest; rest /= 10, ++length) text = text << 8 | ('0' + rest % 10);
    table[v] = text | length << 32;
  }
  return table;
}();

// The fifteen counters in decimal, each with the comma before it. Nearly
// every row's are all under 10,000: each is then a look-up of its text and
// length, all made before any is put, so that each number's place waits
// only on the additions before it; its four bytes go out whole (the row's
// buffer has room) and only its length counts.
template <size_t... I>
char* PutFields(char* at, const RecordFields& c, std::index_sequence<I...>) {
  uint32_t widest = std::max({static_cast<uint32_t>(c[I])...});  // a negative one too
  if (std::endian::native != std::endian::little || widest >= kSmall) {
    ((*at++ = ',', at = std::to_chars(at, at + 11, c[I]).ptr), ...);
    return at;
  }
  const uint64_t entries[] = {kDecimal[static_cast<uint32_t>(c[I])]...};
  for (uint64_t e : entries) {
    *at = ',';
    std::memcpy(at + 1, &e, 4);
    at += 1 + (e >> 32);
  }
  return at;
}

// Printable ASCII that needs no quotes: as it is stored.
bool PlainField(std::string_view text) {
  for (char c : text)
    if (c < 32 || c >= 127 || c == ',' || c == '"') return false;
  return true;
}

}  // namespace

std::string CsvHeader() {
  std::string h = "index,stored_date,date";
  for (std::string_view name : kCounterNames) h += "," + std::string(name);
  return h + "\r\n";
}

void AppendCsvField(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

char* PutCsvDates(char* at, const FoldedRecord& r) {
  *at++ = ',';
  if (PlainField(r.storedDate)) {
    std::memcpy(at, r.storedDate.data(), r.storedDate.size());
    at += r.storedDate.size();
  } else {
    std::string field;
    AppendCsvField(field, Cp437ToUtf8(r.storedDate));
    std::memcpy(at, field.data(), field.size());
    at += field.size();
  }
  *at++ = ',';
  std::memcpy(at, r.isoDate.data(), r.isoDate.size());
  return at + r.isoDate.size();
}

char* PutCsvCounters(char* at, const RecordFields& c) {
  at = PutFields(at, c, std::make_index_sequence<kCounterFieldCount>());
  *at++ = '\r', *at++ = '\n';
  return at;
}

char* PutCsvRow(char* at, const FoldedRecord& r) {
  at = std::to_chars(at, at + 20, r.index).ptr;
  return PutCsvCounters(PutCsvDates(at, r), r.fields);
}

CsvStream::CsvStream(const DiskInterface::ContentSink& sink) : put(sink) {
  std::string header = CsvHeader();
  std::memcpy(piece.data(), header.data(), header.size());
  used = header.size();
}

int CsvStream::Add(const FoldedRecord& r) {
  if (used + kMaxCsvRow > piece.size())
    if (int code = Flush()) return code;
  if (r.newDate || datesLength == 0) datesLength = static_cast<size_t>(PutCsvDates(dates.data(), r) - dates.data());
  if (r.index != nextIndex) {
    indexLength = static_cast<size_t>(std::to_chars(index.data(), index.data() + 20, r.index).ptr - index.data());
    nextIndex = r.index;
  }
  // Whole buffers, copies of a fixed size, cost less than their lengths.
  char* at = piece.data() + used;
  std::memcpy(at, index.data(), 20);
  at += indexLength;
  if (datesLength <= 32)
    std::memcpy(at, dates.data(), 32);  // the dates of nearly every row
  else
    std::memcpy(at, dates.data(), kMaxCsvDates);
  at = PutCsvCounters(at + datesLength, r.fields);
  used = static_cast<size_t>(at - piece.data());
  // The next index: the last digit up, carried over the nines.
  ++nextIndex;
  size_t i = indexLength;
  while (i > 0 && index[i - 1] == '9') index[--i] = '0';
  if (i > 0) {
    ++index[i - 1];
  } else {
    std::memmove(index.data() + 1, index.data(), indexLength++);
    index[0] = '1';
  }
  return 0;
}

int CsvStream::Flush() {
  int code = used ? put(std::string_view(piece.data(), used)) : 0;
  used = 0;
  return code;
}
