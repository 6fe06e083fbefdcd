/* csv_floor HISTORY.DAT OUT: writes the CSV that vornedal-history --csv OUT
 * writes for a board whose stored dates need no quoting, in plain C on one
 * thread: the records read through a 128 KiB buffer, each row formatted
 * into a 128 KiB output buffer, written when full, nothing else. The CPU
 * time no program that makes these bytes can beat by much; tools/bench.sh
 * compares vornedal-history --csv with it and checks the bytes are the same.
 * A stored date that would need quoting ends it with status 2. */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

enum { kRecord = 103, kSize = 128 * 1024 };

static unsigned char in[kSize + kRecord];
static char out[kSize];
static size_t used;
static int fdOut;

static void FlushOut(void) {
  size_t done = 0;
  while (done < used) {
    ssize_t n = write(fdOut, out + done, used - done);
    if (n <= 0) {
      perror("csv_floor: write");
      _exit(1);
    }
    done += (size_t)n;
  }
  used = 0;
}

static unsigned U16(const unsigned char* p) { return p[0] | (unsigned)p[1] << 8; }
static int32_t I32(const unsigned char* p) {
  return (int32_t)(p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

/* Two digits at a time, from a table of 00 to 99. */
static const char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

static char* PutDigits(char* at, uint64_t u) {
  size_t n = 1;
  char* p;
  for (uint64_t rest = u; rest >= 10; rest /= 10) ++n;
  p = at + n;
  while (u >= 100) {
    p -= 2;
    p[0] = kPairs[2 * (u % 100)], p[1] = kPairs[2 * (u % 100) + 1];
    u /= 100;
  }
  if (u >= 10)
    p[-2] = kPairs[2 * u], p[-1] = kPairs[2 * u + 1];
  else
    p[-1] = (char)('0' + u);
  return at + n;
}

/* A counter in decimal, the comma before it. */
static char* PutNumber(char* at, int32_t v) {
  uint32_t u = (uint32_t)v;
  *at++ = ',';
  if (v < 0) *at++ = '-', u = 0u - u;
  return PutDigits(at, u);
}

static int Two(const char* s) {
  return s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9' ? (s[0] - '0') * 10 + s[1] - '0'
                                                                     : -1;
}

/* YYYY-MM-DD of MM/DD/YY or MM/DD/YYYY within 1980-2079, else nothing. */
static size_t IsoDate(const char* s, size_t len, char* iso) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int m, d, y, hi;
  if ((len != 8 && len != 10) || s[2] != '/' || s[5] != '/') return 0;
  m = Two(s), d = Two(s + 3), y = Two(s + 6);
  if (m < 1 || m > 12 || d < 1 || y < 0) return 0;
  if (len == 8) {
    y += y >= 80 ? 1900 : 2000;
  } else {
    hi = Two(s + 8);
    if (hi < 0) return 0;
    y = y * 100 + hi;
  }
  if (y < 1980 || y > 2079) return 0;
  if (d > kDays[m - 1] + (m == 2 && y % 4 == 0 && (y % 100 != 0 || y % 400 == 0))) return 0;
  PutDigits(iso, (uint64_t)y);
  iso[4] = '-', iso[5] = s[0], iso[6] = s[1];
  iso[7] = '-', iso[8] = s[3], iso[9] = s[4];
  return 10;
}

static const char kHeader[] =
    "index,stored_date,date,calls,minutes_active,new_users,public_posts,private_posts,"
    "netmail_posts,uploads,downloads,upload_kb,download_kb,speed_300_2400,speed_2400_7200,"
    "speed_9600_12000,speed_14400_26400,speed_28800_115200\r\n";
/* The speed counter each group starts at, and where the next begins;
 * counter 2 is in none. */
static const int kGroupFrom[] = {0, 3, 6, 8, 14}, kGroupTo[] = {2, 6, 8, 14, 19};

int main(int argc, char** argv) {
  int fdIn;
  size_t have = 0;
  uint64_t index = 0;
  ssize_t got;
  if (argc != 3) {
    fprintf(stderr, "usage: csv_floor HISTORY.DAT OUT\n");
    return 64;
  }
  fdIn = open(argv[1], O_RDONLY);
  fdOut = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fdIn < 0 || fdOut < 0) {
    perror(fdIn < 0 ? argv[1] : argv[2]);
    return 1;
  }
  memcpy(out, kHeader, sizeof kHeader - 1);
  used = sizeof kHeader - 1;
  while ((got = read(fdIn, in + have, kSize)) > 0) {
    size_t at = 0;
    have += (size_t)got;
    for (; have - at >= kRecord; at += kRecord, ++index) {
      const unsigned char* r = in + at;
      size_t len = r[0] > 10 ? 10 : r[0], i;
      int g, k;
      char* row;
      if (used + 512 > kSize) FlushOut();
      row = out + used;
      row = PutDigits(row, index);
      *row++ = ',';
      for (i = 0; i < len; ++i) {
        unsigned char c = r[1 + i];
        if (c < 32 || c >= 127 || c == ',' || c == '"') {
          fprintf(stderr, "csv_floor: record %llu: a date that needs quoting\n",
                  (unsigned long long)index);
          return 2;
        }
        *row++ = (char)c;
      }
      *row++ = ',';
      row += IsoDate((const char*)r + 1, len, row);
      row = PutNumber(row, U16(r + 63));
      row = PutNumber(row, U16(r + 61));
      for (k = 65; k <= 71; k += 2) row = PutNumber(row, U16(r + k));
      row = PutNumber(row, U16(r + 75));
      row = PutNumber(row, U16(r + 77));
      row = PutNumber(row, I32(r + 79));
      row = PutNumber(row, I32(r + 83));
      for (g = 0; g < 5; ++g) {
        int32_t sum = 0;
        for (k = kGroupFrom[g]; k < kGroupTo[g]; ++k) sum += (int32_t)U16(r + 11 + 2 * k);
        row = PutNumber(row, sum);
      }
      *row++ = '\r', *row++ = '\n';
      used = (size_t)(row - out);
    }
    memmove(in, in + at, have - at);
    have -= at;
  }
  if (got < 0 || have) {
    fprintf(stderr, "csv_floor: %s: %s\n", argv[1], got < 0 ? "read failed" : "a record cut short");
    return 1;
  }
  FlushOut();
  return close(fdOut) == 0 ? 0 : 1;
}
