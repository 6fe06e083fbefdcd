#include "check/board_check.h"

#include "board/fatal_open_error.h"
#include "board/watching_disk.h"
#include "check/host_words.h"
#include "common/io_error.h"
#include "common/memory_console.h"
#include "common/program.h"
#include "common/settings.h"
#include "common/signals.h"

namespace {

constexpr int kBreakStatus = 255;

// How each file of the run is read, by the step that opens it.
FileUse UseOf(BoardStep step, bool firstOfStep) {
  switch (step) {
    case BoardStep::kSettings:
      return {kSettingsSize, true};
    case BoardStep::kSystem:
      return {kSystemConfigSize, true};
    case BoardStep::kHistory:
      return {kHistoryRecordSize, false};
    case BoardStep::kAvoidList:
      return {0, false};
    case BoardStep::kScan:
      break;
  }
  return {firstOfStep ? kFileAreaRecordSize : kFileRecordSize, false};
}

// The avoid list and the scan: the steps whose files the run passes over.
bool PassesOver(BoardStep step) { return step >= BoardStep::kAvoidList; }

bool& Done(BoardCheck& c, BoardStep step) {
  switch (step) {
    case BoardStep::kSettings:
      return c.settingsRead;
    case BoardStep::kSystem:
      return c.systemRead;
    case BoardStep::kHistory:
      return c.historyRead;
    case BoardStep::kAvoidList:
      return c.avoidRead;
    case BoardStep::kScan:
      break;
  }
  return c.scanned;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The run's screen, line by line, and its notices, each line with the
// number of opens made before it ended: what the run says about a file
// follows its open.
class RecordingConsole : public MemoryConsole {
 public:
  explicit RecordingConsole(const WatchingDisk& disk) : disk_(disk) {}
  struct Line {
    std::string text;
    size_t opens;
  };
  std::vector<Line> lines, notices;
  void Notice(std::string_view text) override {
    notices.push_back({std::string(text), disk_.Opens().size()});
  }

 protected:
  void DoWrite(std::string_view text) override {
    MemoryConsole::DoWrite(text);
    for (char ch : text) {
      if (ch == '\n') {
        lines.push_back({current_, disk_.Opens().size()});
        current_.clear();
      } else if (ch != '\r' && ch != '\a' && ch != '\b') {
        current_ += ch;
      }
    }
  }

 private:
  const WatchingDisk& disk_;
  std::string current_;
};

// The first line the run showed after the open of the file at index i and
// before the next open: what it says as it passes the file over.
std::string SaidAfterOpen(const RecordingConsole& console, size_t i) {
  for (const RecordingConsole::Line& l : console.lines)
    if (l.opens == i + 1 && !l.text.empty()) {
      size_t end = l.text.find_last_not_of(' ');
      return l.text.substr(0, end + 1);
    }
  return "";
}

std::string_view NeededInputName(int status) {
  for (const NeededInput& n : kNeededInputs)
    if (n.status == status) return n.name;
  return "?";
}

// The avoid entries that matched no area, with what the run told of each.
void NoteMissedEntries(BoardCheck& c, const RecordingConsole& console) {
  const AvoidList& avoid = c.records.avoid;
  AvoidMatches seen{};
  std::vector<std::string> names;
  for (const AreaOutcome& a : c.scan.areas) {
    IsAvoided(avoid, a.area.listName, &seen);
    names.push_back(a.area.listName);
  }
  for (int i = 0; i < FilledEntries(avoid); ++i) {
    if (seen[i]) continue;
    MissedAvoidEntry m{i + 1, avoid.entries[i], NearMiss(avoid.entries[i], names), ""};
    for (const RecordingConsole::Line& n : console.notices)
      if (n.text == UnmatchedEntryNotice(m.entry)) m.runSays = n.text;
    c.missedAvoid.push_back(m);
  }
}

BoardCheck RunSteps(DiskInterface& inner) {
  BoardCheck c;
  WatchingDisk disk(inner, [&](std::string_view name) { return StandsAsFifo(inner, name); });
  RecordingConsole console(disk);
  BoardRecords& r = c.records;
  BoardStep step = BoardStep::kSettings;
  size_t seen = 0;
  // Describes the files the step opened since the last call.
  auto note = [&](const IoError* failed) {
    for (bool first = true; seen < disk.Opens().size(); ++seen, first = false) {
      const NotedOpen& o = disk.Opens()[seen];
      // The failed read is of the file its location names, the last open of that name.
      int readCode = 0;
      if (failed && failed->where.substr(failed->where.find(' ') + 1) == o.name) {
        bool later = false;
        for (size_t k = seen + 1; k < disk.Opens().size(); ++k)
          later |= disk.Opens()[k].name == o.name;
        if (!later) readCode = failed->code;
      }
      c.files.push_back(DescribeFile(inner, o.name, UseOf(step, first), o.code, readCode));
      if (PassesOver(step) && c.files.back().kind != FileState::kFound)
        c.files.back().runSays = SaidAfterOpen(console, seen);
    }
  };
  BoardWalk walk;
  walk.scan = &c.scan;
  walk.before = [&](BoardStep s) { step = s; };
  walk.after = [&](BoardStep s) {
    if (s == BoardStep::kAvoidList)
      c.avoidListOpened = seen < disk.Opens().size() && disk.Opens()[seen].code == 0;
    note(nullptr);
    Done(c, s) = true;
    if (s == BoardStep::kHistory) c.historyDays = c.files.back().records;
  };
  try {
    console.MakeReady();
    WalkBoard(console, disk, r, walk);
    if (c.scan.areasOpened) NoteMissedEntries(c, console);
  } catch (const RunWouldBlock& e) {
    note(nullptr);
    c.status = kBreakStatus;
    c.why = e.name + " is a FIFO: vornedal would wait there until broken off with Ctrl-C";
    c.refused = disk.Refused();
    return c;
  } catch (const ProgramExit& e) {
    note(nullptr);
    c.status = e.status;
    // What the run ends with: its last line, "Error accessing" and the name.
    std::string last = console.lines.empty() ? "" : console.lines.back().text;
    c.why = std::string(NeededInputName(e.status)) +
            " cannot be opened: vornedal would stop with \"" +
            last.substr(0, last.find_last_not_of(' ') + 1) + "\"";
    c.refused = disk.Refused();
    return c;
  } catch (const IoError& e) {
    // A read the break key cut short is no fault of the file.
    note(BreakRequested() ? nullptr : &e);
    c.status = e.code;
    c.why = "vornedal would stop with \"" + RuntimeErrorLine(e) + "\"";
    if (e.code == kDiskReadError) c.why = "a record is cut short: " + c.why;
    c.refused = disk.Refused();
    return c;
  }
  c.refused = disk.Refused();
  c.bulletin = CheckBulletinTarget(inner, BulletinPath(r.system, r.settings));
  c.status = c.bulletin->code;
  if (c.status == 0) {
    c.why = "vornedal would write the bulletin and end with \"Done!\"";
  } else {
    IoError e(c.status, "WriteBulletin " + c.bulletin->dosName);
    c.why = "the bulletin cannot be put in place: vornedal would stop with " +
            Quoted(RuntimeErrorLine(e));
  }
  return c;
}

}  // namespace

BoardCheck CheckBoard(DiskInterface& inner) {
  BoardCheck c = RunSteps(inner);
  std::vector<std::string> names;
  for (const FileState& f : c.files) names.push_back(f.dosName);
  if (c.bulletin) names.push_back(c.bulletin->dosName);
  c.drives = DriveMappings(inner, names);
  return c;
}
