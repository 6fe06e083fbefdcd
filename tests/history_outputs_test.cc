// vornedal-history as built: its CSV read back with Python's csv module and
// its JSON with Python's json module, each value checked against the fields
// the record writer put into the fixture; the disk it leaves as it was but
// for its outputs; its command line.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <set>
#include <string>

#include "testing/headless_run.h"
#include "testing/test_board.h"

namespace {


std::string History(const std::string& dir, const std::string& args) {
  return ShellOutput("cd " + ShellQuote(dir) + " && " VORNEDAL_HISTORY_BIN " " + args +
                     " 2>&1 </dev/null; echo \"status $?\"");
}

// Out of order, repeated, undated, after today, quoted, the widest values.
std::vector<HistoryDay> Fixture() {
  return {
      {.date = "07/30/96", .speedCounts = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                           17, 18, 19},
       .minutesActive = 65535, .calls = 65535, .newUsers = 1, .publicPosts = 2,
       .privatePosts = 3, .netmailPosts = 4, .uploads = 5, .downloads = 6,
       .uploadKB = 2147483647, .downloadKB = -2147483647 - 1},
      {.date = "12/31/79", .calls = 9},
      {.date = "7,\"1\"/96", .calls = 11, .uploadKB = -5},
      {.date = "07/31/1996", .speedCounts = {0, 0, 0, 65535, 65535, 65535}, .calls = 65535,
       .downloadKB = 2147483647},
      {.date = "01/01/80", .calls = 2},
      {.date = "08/01/97", .calls = 3},
      {.date = "02/29/96", .minutesActive = 7, .calls = 4, .newUsers = 65535},
      {.date = "07/31/96", .calls = 5, .netmailPosts = 65535},
  };
}

// The fixture as the test expects it, one JSON object per line, each with
// the counters the writer was given.
std::string Expected(const std::vector<HistoryDay>& days) {
  std::string out;
  const int groups[5][6] = {{0, 1, -1}, {3, 4, 5, -1}, {6, 7, -1}, {8, 9, 10, 11, 12, 13},
                            {14, 15, 16, 17, 18, -1}};
  for (const HistoryDay& d : days) {
    std::string row = "{\"stored_date\": \"";
    for (char c : d.date) row += c == '"' ? std::string("\\\"") : std::string(1, c);
    row += "\", \"counters\": [" + std::to_string(d.calls) + "," + std::to_string(d.minutesActive) +
           "," + std::to_string(d.newUsers) + "," + std::to_string(d.publicPosts) + "," +
           std::to_string(d.privatePosts) + "," + std::to_string(d.netmailPosts) + "," +
           std::to_string(d.uploads) + "," + std::to_string(d.downloads) + "," +
           std::to_string(d.uploadKB) + "," + std::to_string(d.downloadKB);
    for (const auto& g : groups) {
      long sum = 0;
      for (int i = 0; i < 6 && g[i] >= 0; ++i) sum += d.speedCounts[g[i]];
      row += "," + std::to_string(sum);
    }
    out += row + "]}\n";
  }
  return out;
}

// Reads the outputs back and compares them with the fixture; prints "ok".
constexpr char kCompare[] = R"PY(
import csv, datetime, json, sys
names = ["calls", "minutes_active", "new_users", "public_posts", "private_posts",
         "netmail_posts", "uploads", "downloads", "upload_kb", "download_kb",
         "speed_300_2400", "speed_2400_7200", "speed_9600_12000", "speed_14400_26400",
         "speed_28800_115200"]
expected = [json.loads(l) for l in open(sys.argv[1])]
def day_of(s):
    # Two-digit years pivot at 80, unlike strptime's %y.
    if len(s) not in (8, 10) or s[2] != "/" or s[5] != "/" or not (s[:2] + s[3:5] + s[6:]).isdigit():
        return None
    year = int(s[6:])
    if len(s) == 8: year += 1900 if year >= 80 else 2000
    try: d = datetime.date(year, int(s[:2]), int(s[3:5]))
    except ValueError: return None
    return d if 1980 <= d.year <= 2079 else None
with open(sys.argv[2], newline="") as f:
    rows = list(csv.reader(f, strict=True))
assert rows[0] == ["index", "stored_date", "date"] + names, rows[0]
assert len(rows) == len(expected) + 1, len(rows)
for i, (row, e) in enumerate(zip(rows[1:], expected)):
    d = day_of(e["stored_date"])
    want = [str(i), e["stored_date"], d.isoformat() if d else ""] + [str(v) for v in e["counters"]]
    assert row == want, (row, want)
doc = json.load(open(sys.argv[3]))
assert doc["board"] == "Test Board", doc["board"]
assert doc["records"] == len(expected) and doc["undated"] == sum(day_of(e["stored_date"]) is None for e in expected)
for k, n in enumerate(names):
    assert doc["totals"][n] == sum(e["counters"][k] for e in expected), n
today = day_of(expected[-1]["stored_date"])
months, days = {}, {}
for e in expected:
    d = day_of(e["stored_date"])
    if d is None: continue
    m = months.setdefault(d.strftime("%Y-%m"), [0] * 15)
    for k in range(15): m[k] += e["counters"][k]
    if today - datetime.timedelta(days=365) <= d <= today:
        w = days.setdefault(d.isoformat(), [0] * 15)
        for k in range(15): w[k] += e["counters"][k]
got = {m["month"]: [m[n] for n in names] for m in doc["months"]}
assert all(got[k] == v for k, v in months.items()), (got, months)
assert all(sum(v) == 0 for k, v in got.items() if k not in months)
assert len(doc["days"]) == 366 and doc["days"][-1]["date"] == today.isoformat()
for x in doc["days"]:
    assert [x[n] for n in names] == days.get(x["date"], [0] * 15), x
print("ok")
)PY";

TEST(HistoryOutputs, CsvAndJsonReadBackAsTheFixtureWasWritten) {
  TestDir dir;
  TestBoard board;
  board.history = Fixture();
  board.Write(dir);
  dir.Write("expected.jsonl", Expected(board.history));
  dir.Write("compare.py", kCompare);
  auto before = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path()))
      names.push_back(e.path().string() + " " +
                      (e.is_regular_file() ? std::to_string(e.file_size()) : "dir"));
    std::sort(names.begin(), names.end());
    return names;
  };
  std::vector<std::string> files = before();
  // Quiet when done, without a terminal.
  EXPECT_EQ(History(dir.Path(), "--csv out.csv --json=out.json"), "status 0\n");
  EXPECT_EQ(ShellOutput("cd " + ShellQuote(dir.Path()) +
                        " && python3 compare.py expected.jsonl out.csv out.json 2>&1"),
            "ok\n");
  EXPECT_EQ(ShellOutput("python3 -m json.tool " + ShellQuote(dir / "out.json") +
                        " >/dev/null && echo valid"),
            "valid\n");
  // Standard output carries the same bytes; -C works from elsewhere.
  EXPECT_EQ(ShellOutput("cd / && " VORNEDAL_HISTORY_BIN " -C " + ShellQuote(dir.Path()) +
                        " --csv - </dev/null | cmp - " + ShellQuote(dir / "out.csv") +
                        " && echo same"),
            "same\n");
  std::vector<std::string> after = before();
  std::erase_if(after, [&](const std::string& s) { return s.find("/out.") != std::string::npos; });
  EXPECT_EQ(after, files);  // nothing else written
}

TEST(HistoryOutputs, AFailedOutputEndsWithItsCodeAndKeepsTheFileAsItWas) {
  TestDir dir;
  TestBoard board;
  board.Write(dir);
  dir.Write("old.json", "old");
  struct Case {
    std::string args, output;
  } cases[] = {
      {"--json old.json --csv none/x.csv", "Runtime error 003 at WriteHistory none/x.csv.\nstatus 3\n"},
      {"--json old.json --csv - >/dev/full", "status 101\n"},
  };
  for (const Case& k : cases) {
    dir.Write("old.json", "old");
    EXPECT_EQ(History(dir.Path(), k.args), k.output) << k.args;
  }
  // With the CSV on standard output, a later output's failure is reported
  // on standard error: the CSV stays CSV to its last line.
  EXPECT_EQ(ShellOutput("cd " + ShellQuote(dir.Path()) + " && " VORNEDAL_HISTORY_BIN
                        " --csv - --bulletin none/x.msg >out.csv 2>err.txt </dev/null;"
                        " echo \"status $?\""),
            "status 3\n");
  EXPECT_EQ(dir.Read("err.txt"), "Runtime error 003 at WriteHistory none/x.msg.\n");
  std::string csv = dir.Read("out.csv");
  EXPECT_TRUE(csv.starts_with("index,") && csv.ends_with("\r\n")) << csv;
  EXPECT_EQ(csv.find("Runtime error"), std::string::npos);
  // Inputs fail as vornedal's do, before any output.
  std::filesystem::remove(dir / "TG/DATA/HISTORY.DAT");
  dir.Write("old.json", "old");
  EXPECT_EQ(History(dir.Path(), "--json old.json"),
            "\nVORNEDAL v1.00 - Error\nError accessing HISTORY.DAT\nstatus 3\n");
  EXPECT_EQ(dir.Read("old.json"), "old");
}

// A disk that fills while the CSV is written, at its first byte, inside a
// write cut short or some buffers on, ends the run with 101 and leaves the
// old file as it was, with nothing beside it.
TEST(HistoryOutputs, ADiskFillingUnderTheCsvKeepsTheOldFile) {
  SKIP_UNLESS_PROC();
  TestDir dir;
  TestBoard board;
  board.history.assign(6000, board.history[0]);
  board.Write(dir);
  dir.Write("out.csv", "old");
  auto names = [&] {
    std::set<std::string> all;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
      all.insert(e.path().filename().string());
    return all;
  };
  const std::set<std::string> before = names();
  for (const char* after : {"0", "1000", "300000"}) {
    EXPECT_EQ(ShellOutput("cd " + ShellQuote(dir.Path()) + " && LD_PRELOAD=" VORNEDAL_FAULT_SHIM
                          " VORNEDAL_FAIL_WRITE_NAME=out.csv VORNEDAL_FAIL_WRITE_AFTER=" +
                          after + " " VORNEDAL_HISTORY_BIN " --csv out.csv 2>&1 </dev/null;"
                          " echo \"status $?\""),
              "Runtime error 101 at WriteHistory out.csv.\nstatus 101\n")
        << after;
    EXPECT_EQ(dir.Read("out.csv"), "old") << after;
    EXPECT_TRUE(names() == before) << "a file left beside out.csv, " << after;
  }
}

TEST(HistoryOutputs, AnOutputInAReadOnlyFolderEndsWith5) {
  SKIP_UNLESS_UNPRIVILEGED_RUN();
  TestDir dir;
  TestBoard board;
  board.Write(dir);
  dir.Write("LOCKED/old.json", "old");
  namespace fs = std::filesystem;
  for (const char* file : {"VORNEDAL.CFG", "TG/CONFIG.TG", "TG/DATA/HISTORY.DAT"})
    fs::permissions(dir / file, fs::perms(0666));
  fs::permissions(dir.Path(), fs::perms(0777));
  fs::permissions(dir / "LOCKED/old.json", fs::perms(0444));
  fs::permissions(dir / "LOCKED", fs::perms(0555));
  EXPECT_EQ(ShellOutput("cd " + ShellQuote(dir.Path()) + " && " + kAsUnprivilegedUser +
                        VORNEDAL_HISTORY_BIN " --bulletin NEW.MSG --json LOCKED/old.json"
                        " 2>&1 </dev/null; echo \"status $?\""),
            "Runtime error 005 at WriteHistory LOCKED/old.json.\nstatus 5\n");
  EXPECT_EQ(dir.Read("LOCKED/old.json"), "old");
  EXPECT_EQ(ShellOutput("ls -A " + ShellQuote(dir / "LOCKED")), "old.json\n");
  EXPECT_FALSE(dir.Read("NEW.MSG").empty());  // the output before it stays written
}

// An output that is one of the files the run reads, under its own name,
// another spelling or through a link, is refused before it takes that
// file's place: the board keeps its history and its settings.
TEST(HistoryOutputs, AnOutputThatIsAnInputIsRefusedWith5) {
  TestDir dir;
  TestBoard board;
  board.Write(dir);
  namespace fs = std::filesystem;
  fs::create_symlink("TG/CONFIG.TG", dir / "alias.json");
  fs::create_hard_link(dir / "VORNEDAL.CFG", dir / "hard.html");
  const std::vector<std::string> inputs = {"VORNEDAL.CFG", "TG/CONFIG.TG", "TG/DATA/HISTORY.DAT"};
  std::vector<std::string> before;
  for (const std::string& f : inputs) before.push_back(dir.Read(f));
  for (std::string args : {"--csv TG/DATA/HISTORY.DAT", "--bulletin tg/data/history.dat",
                           "--json alias.json", "--html hard.html",
                           "--bulletin NEW.MSG --svg calls-by-day=TG/DATA/HISTORY.DAT"}) {
    std::string file = args.substr(args.rfind(' ') + 1);
    file = file.substr(file.find('=') + 1);
    EXPECT_EQ(History(dir.Path(), args), "vornedal-history: " + file +
                                             " is a file this run reads: not replaced\n"
                                             "Runtime error 005 at WriteHistory " + file +
                                             ".\nstatus 5\n") << args;
    for (size_t i = 0; i < inputs.size(); ++i) EXPECT_EQ(dir.Read(inputs[i]), before[i]) << args;
  }
  EXPECT_FALSE(dir.Read("NEW.MSG").empty());  // the output before it stays written
}

// SOURCE_DATE_EPOCH names the time the JSON and the page were made when it
// is a time as reproducible builds give one; anything else is not a time,
// and the run takes the clock's.
TEST(HistoryOutputs, SourceDateEpochIsATimeOrIgnored) {
  TestDir dir;
  TestBoard board;
  board.Write(dir);
  auto generated = [&](const std::string& value) {
    std::string json = ShellOutput("cd " + ShellQuote(dir.Path()) + " && SOURCE_DATE_EPOCH=" +
                                   ShellQuote(value) + " " VORNEDAL_HISTORY_BIN " --json -");
    size_t at = json.find("\"generated\": \"");
    return at == std::string::npos ? json : json.substr(at + 14, 20);
  };
  EXPECT_EQ(generated("838857600"), "1996-08-01T00:00:00Z");
  EXPECT_EQ(generated("253402300799"), "9999-12-31T23:59:59Z");
  std::time_t now = std::time(nullptr);
  char year[8];
  std::strftime(year, sizeof year, "%Y-", std::gmtime(&now));
  for (const char* value : {"253402300800", "99999999999999999999", "-1", " 838857600", "12abc", ""})
    EXPECT_TRUE(generated(value).starts_with(year)) << value << ": " << generated(value);
}

// Where no thread is to be had (a unit's task limit, ulimit -u), the run
// goes on without its signal thread: the CSV is whole and the run ends with 0.
TEST(HistoryOutputs, WithoutASecondThreadTheCsvIsStillWhole) {
  SKIP_UNLESS_UNPRIVILEGED_RUN();
  TestDir dir;
  TestBoard board;
  board.history.assign(2000, board.history[0]);
  board.Write(dir);
  namespace fs = std::filesystem;
  for (const char* file : {"VORNEDAL.CFG", "TG/CONFIG.TG", "TG/DATA/HISTORY.DAT"})
    fs::permissions(dir / file, fs::perms(0666));
  fs::permissions(dir.Path(), fs::perms(0777));
  ASSERT_EQ(History(dir.Path(), "--csv free.csv"), "status 0\n");
  // One process for the user: the program, and no thread beside it (nor
  // the leak checker's, which the sanitizer build would start at the end).
  // The limit counts every process of the user, so as root the run is a
  // user no other test runs as.
  const std::string as = geteuid() == 0 ? AsUser(64999, 64999) : kAsUnprivilegedUser;
  const std::string limited =
      "env ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" bash -c 'ulimit -u 1 && exec \"$@\"' limited " +
      as + VORNEDAL_HISTORY_BIN;
  const std::string free = dir.Read("free.csv");
  HeadlessRun file = RunHeadless(dir.Path(), limited + " --csv limited.csv");
  EXPECT_EQ(file.status, 0) << file.err;
  EXPECT_TRUE(dir.Read("limited.csv") == free) << "limited.csv is not the CSV";
  HeadlessRun out = RunHeadless(dir.Path(), limited + " --csv -");
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_TRUE(out.out == free) << out.out.size() << " bytes on standard output, not the CSV's "
                               << free.size();
}

TEST(HistoryOutputs, WithoutOutputsASummaryOnStandardOutput) {
  TestDir dir;
  TestBoard board;
  board.history = {{.date = "07/29/96", .calls = 8}, {.date = "x", .calls = 100},
                   {.date = "07/01/96", .calls = 2}, {.date = "07/31/96", .calls = 16}};
  board.Write(dir);
  EXPECT_EQ(History(dir.Path(), ""),
            "Board:          Test Board\n"
            "Records:        4 records, 1 undated\n"
            "Today:          1996-07-31\n"
            "Calls:          126\n"
            "Minutes active: 0\n"
            "New users:      0\n"
            "Public posts:   0\n"
            "Private posts:  0\n"
            "Netmail posts:  0\n"
            "Uploads:        0\n"
            "Downloads:      0\n"
            "Upload KB:      0\n"
            "Download KB:    0\n"
            "Busiest day:    1996-07-31, 16 calls\n"
            "Busiest week:   1996-07-29 to 1996-08-04, 24 calls\n"
            "Busiest month:  1996-07, 26 calls\n"
            "Last 30 days:   1996-07-02 to 1996-07-31, at most 16 calls a day\n"
            "                |                           \u2584 \u2588|\n"
            "status 0\n");
}

TEST(HistoryOutputs, CommandLine) {
  TestDir dir;
  struct Case {
    std::string args, output;  // the output's start
  } cases[] = {
      {"--help", "usage: vornedal-history [-C DIR]"},
      {"--version", "vornedal-history 1.00\nstatus 0\n"},
      {"-x", "vornedal-history: unknown option -x\nusage: vornedal-history"},
      {"--csv", "vornedal-history: --csv needs a file\n"},
      {"--csv a --csv b", "vornedal-history: --csv given twice\n"},
      {"--csv a --json a", "vornedal-history: two outputs to a\n"},
      {"--csv - --json -", "vornedal-history: only one output may go to standard output\n"},
      {"--svg nothing=a.svg", "vornedal-history: unknown chart nothing (see --help)\n"},
      {"--csv a --help", "usage: vornedal-history [-C DIR]"},
      {"-C", "vornedal-history: option -C needs a folder\n"},
      {"-C " + dir.Path() + "/none", "vornedal-history: cannot enter " + dir.Path() + "/none"},
      {"", "\nVORNEDAL v1.00 - Error\nError accessing VORNEDAL.CFG\nstatus 1\n"},
  };
  for (const Case& k : cases) {
    std::string out = History(dir.Path(), k.args);
    EXPECT_EQ(out.substr(0, k.output.size()), k.output) << k.args;
  }
  EXPECT_NE(History(dir.Path(), "--help").find("\nstatus 0\n"), std::string::npos);
  EXPECT_NE(History(dir.Path(), "-x").find("\nstatus 64\n"), std::string::npos);
  EXPECT_NE(History(dir.Path(), "-C " + dir.Path() + "/none").find("\nstatus 66\n"),
            std::string::npos);
}

}  // namespace
