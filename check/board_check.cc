#include "check/board_check.h"

#include "board/fatal_open_error.h"
#include "board/watching_disk.h"
#include "check/host_words.h"
#include "common/board_owner.h"
#include "common/disk_realisation.h"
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
  // Lets go of what was said before the open numbered opens, all but the
  // last line, which tells how a run ends.
  void ForgetBefore(size_t opens) {
    if (lines.size() > 1) lines.erase(lines.begin(), lines.end() - 1);
    std::erase_if(notices, [&](const Line& l) { return l.opens < opens; });
  }
  void Notice(std::string_view text) override {
    notices.push_back({std::string(text), disk_.OpensMade()});
  }

 protected:
  void DoWrite(std::string_view text) override {
    MemoryConsole::DoWrite(text);
    for (char ch : text) {
      if (ch == '\n') {
        lines.push_back({current_, disk_.OpensMade()});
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

// Where a name the run formed holds a NUL: in which field of which record,
// and at which character, so the sysop can mend it there.
struct NameField {
  std::string value;  // the field's text
  std::string words;  // "CONFIG.TG's data folder (dataPath)"
};
void NoteNul(FileState& f, const std::vector<NameField>& fields) {
  for (const NameField& field : fields)
    if (size_t at = NulAt(field.value); at != std::string::npos)
      f.hints.push_back("the NUL is character " + std::to_string(at + 1) + " of " + field.words +
                        "; nothing is opened under the part before it");
}

// The fields the name a step opens is made of.
std::vector<NameField> FieldsOf(BoardStep step, const BoardRecords& r) {
  switch (step) {
    case BoardStep::kSettings:
      return {};
    case BoardStep::kSystem:
      return {{r.settings.configPath(), "VORNEDAL.CFG's CONFIG.TG folder (" +
                                            std::string(kConfigPathField.name) + ")"}};
    case BoardStep::kHistory:
    case BoardStep::kScan:
      return {{r.system.dataPath, "CONFIG.TG's data folder (dataPath)"}};
    case BoardStep::kAvoidList:
      return {{r.settings.avoidFile(),
               "VORNEDAL.CFG's avoid list (" + std::string(kAvoidFileField.name) + ")"}};
  }
  return {};
}

// The avoid entries that matched no area, with what the run told of each.
void NoteMissedEntries(BoardCheck& c, const RecordingConsole& console) {
  const AvoidList& avoid = c.records.avoid;
  AvoidMatches seen{};
  for (size_t i = 0; i < c.areas.Size(); ++i) IsAvoided(avoid, c.areas.ListName(i), &seen);
  std::vector<std::string> names;
  for (int i = 0; i < FilledEntries(avoid); ++i) {
    if (seen[i]) continue;
    if (names.empty())
      for (size_t k = 0; k < c.areas.Size(); ++k) names.push_back(c.areas.ListName(k));
    MissedAvoidEntry m{i + 1, avoid.entries[i], NearMiss(avoid.entries[i], names), ""};
    for (const RecordingConsole::Line& n : console.notices)
      if (n.text == UnmatchedEntryNotice(m.entry)) m.runSays = n.text;
    c.missedAvoid.push_back(m);
  }
}

// A way the run refuses as root (board_owner.h): it ends with that line.
bool RefusedAsRoot(BoardCheck& c) {
  std::string refusal = PendingRefusal();
  if (refusal.empty()) return false;
  c.status = kRefusedStatus;
  c.why = "vornedal would stop with \"" + refusal + "\"";
  return true;
}

BoardCheck RunSteps(DiskInterface& inner) {
  BoardCheck c;
  c.areas = CheckedAreas(&inner);
  WatchingDisk disk(inner, [&](std::string_view name) { return StandsAsFifo(inner, name); });
  RecordingConsole console(disk);
  BoardRecords& r = c.records;
  BoardStep step = BoardStep::kSettings;
  size_t seen = 0;  // opens described, of disk.OpensMade()
  bool firstOfStep = true;
  // The open numbered i, while it is not forgotten.
  auto opened = [&](size_t i) -> const NotedOpen& {
    return disk.Opens()[i - (disk.OpensMade() - disk.Opens().size())];
  };
  // The state of the next open not yet described.
  auto describe = [&](const IoError* failed) {
    const NotedOpen& o = opened(seen);
    // The failed read is of the file its location names, the last open of that name.
    int readCode = 0;
    if (failed && failed->where.substr(failed->where.find(' ') + 1) == o.name) {
      bool later = false;
      for (const NotedOpen& next : disk.Opens()) later |= &next > &o && next.name == o.name;
      if (!later) readCode = failed->code;
    }
    FileState f = DescribeFile(inner, o.name, UseOf(step, firstOfStep), o.code, readCode);
    if (std::string why = RefusalOf(o.name); !why.empty() && o.code)
      f.hints = {"a run as root refuses it: " + why};
    if (PassesOver(step) && f.kind != FileState::kFound) f.runSays = SaidAfterOpen(console, seen);
    ++seen, firstOfStep = false;
    return f;
  };
  // Describes the files the step opened since the last call.
  auto note = [&](const IoError* failed) {
    while (seen < disk.OpensMade()) {
      FileState f = describe(failed);
      if (NulAt(f.dosName) != std::string::npos) NoteNul(f, FieldsOf(step, r));
      c.files.push_back(std::move(f));
    }
  };
  // An area the scan is done with, and the list it opened; what it noted
  // is let go, so a board of any size costs the check no more memory.
  auto area = [&](const AreaOutcome& a, const IoError* failed) {
    bool listOpened = a.kind != AreaOutcome::kAvoided && seen < disk.OpensMade();
    while (seen + listOpened < disk.OpensMade()) c.files.push_back(describe(failed));  // FAREAS.DAT
    if (!listOpened) {
      c.areas.Add(a, nullptr);
    } else {
      FileState f = describe(failed);
      std::string record = "record " + std::to_string(c.areas.Size() + 1) + " of " +
                           r.system.dataPath + "FAREAS.DAT";
      NoteNul(f, {{a.area.listDir, "the list folder (listDir) in " + record},
                  {a.area.listName, "the list name (listName) in " + record}});
      c.areas.Add(a, &f);
    }
    disk.ForgetOpens();
    console.ForgetBefore(seen);
  };
  c.scan.onArea = [&](const AreaOutcome& a) { area(a, nullptr); };
  // Where a failure stopped the run: the area it stopped the scan in, or
  // FAREAS.DAT, described with its first area, failing between two areas.
  auto stopped = [&](const IoError* failed) {
    if (step == BoardStep::kScan && c.scan.inArea) {
      area(c.scan.current, failed);
    } else if (step == BoardStep::kScan && failed && seen == disk.OpensMade() &&
               !c.files.empty() &&
               failed->where.substr(failed->where.find(' ') + 1) == c.files.back().dosName) {
      NoteRead(&c.files.back(), UseOf(step, true), failed->code);
    }
    c.scan.inArea = false;
    note(failed);
  };
  BoardWalk walk;
  walk.scan = &c.scan;
  walk.before = [&](BoardStep s) { step = s, firstOfStep = true; };
  walk.after = [&](BoardStep s) {
    if (s == BoardStep::kAvoidList)
      c.avoidListOpened = seen < disk.OpensMade() && opened(seen).code == 0;
    note(nullptr);
    Done(c, s) = true;
    if (s == BoardStep::kHistory) c.historyDays = c.files.back().records;
  };
  try {
    console.MakeReady();
    WalkBoard(console, disk, r, walk);
    if (c.scan.areasOpened) NoteMissedEntries(c, console);
  } catch (const RunWouldBlock& e) {
    stopped(nullptr);
    c.status = kBreakStatus;
    c.why = e.name + " is a FIFO: vornedal would wait there until broken off with Ctrl-C";
    c.refused = disk.Refused();
    return c;
  } catch (const ProgramExit& e) {
    stopped(nullptr);
    c.status = e.status;
    c.refused = disk.Refused();
    if (RefusedAsRoot(c)) return c;
    // What the run ends with: its last line, "Error accessing" and the name.
    std::string last = console.lines.empty() ? "" : console.lines.back().text;
    c.why = std::string(NeededInputName(e.status)) +
            " cannot be opened: vornedal would stop with \"" +
            last.substr(0, last.find_last_not_of(' ') + 1) + "\"";
    c.refused = disk.Refused();
    return c;
  } catch (const IoError& e) {
    // A read the break key cut short is no fault of the file.
    stopped(BreakRequested() ? nullptr : &e);
    c.status = e.code;
    c.refused = disk.Refused();
    if (RefusedAsRoot(c)) return c;
    c.why = "vornedal would stop with \"" + RuntimeErrorLine(e) + "\"";
    if (e.code == kDiskReadError) c.why = "a record is cut short: " + c.why;
    c.refused = disk.Refused();
    return c;
  }
  c.refused = disk.Refused();
  std::string bulletin = BulletinPath(r.system, r.settings);
  c.bulletin = CheckBulletinTarget(inner, bulletin);
  if (NulAt(bulletin) != std::string::npos) {
    c.bulletin->notes.push_back(kNulInNameWords);
    FileState f;
    NoteNul(f, {{r.system.bulletinDir, "CONFIG.TG's bulletin folder (bulletinDir)"},
                {r.settings.outputFile(), "VORNEDAL.CFG's bulletin name (" +
                                              std::string(kOutputFileField.name) + ")"}});
    for (const std::string& h : f.hints) c.bulletin->notes.push_back(h);
  }
  c.status = c.bulletin->code;
  if (RefusedAsRoot(c)) return c;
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
  for (const std::string& folder : c.areas.ListFolders()) names.push_back(folder + "X.FB");
  if (c.bulletin) names.push_back(c.bulletin->dosName);
  c.drives = DriveMappings(inner, names);
  return c;
}
