#include "history/history_csv.h"

#include <charconv>
#include <cstring>

#include "common/cp437.h"
#include "history/history_date.h"
#include "history/history_fold.h"

namespace {

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A counter in decimal. Most are under 10,000: those go by a table of
// digit pairs, the pair of a number under 10 read from its second digit,
// with two bytes put always (the row's buffer has room) and only the
// length counted.
char* PutNumber(char* at, int32_t v) {
  auto u = static_cast<uint32_t>(v);
  if (u >= 10000) return std::to_chars(at, at + 11, v).ptr;
  if (u < 100) {
    std::memcpy(at, kPairs + 2 * u + (u < 10), 2);
    return at + 2 - (u < 10);
  }
  unsigned hi = u / 100, lo = u % 100;
  std::memcpy(at, kPairs + 2 * hi + (hi < 10), 2);
  at += 2 - (hi < 10);
  std::memcpy(at, kPairs + 2 * lo, 2);
  return at + 2;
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
  for (const char* name : kCounterNames) h += std::string(",") + name;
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
  for (int32_t v : c) {
    *at++ = ',';
    at = PutNumber(at, v);
  }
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
