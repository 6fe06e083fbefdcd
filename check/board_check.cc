#include "check/board_check.h"

#include "check/host_words.h"
#include "check/watching_disk.h"
#include "common/io_error.h"
#include "common/memory_console.h"
#include "common/program.h"
#include "common/settings.h"
#include "common/signals.h"
#include "generator/bulletin_writer.h"

namespace {

constexpr int kBreakStatus = 255;

// How each file of the run is read, by the step that opens it.
FileUse UseOf(size_t step, bool firstOfStep) {
  switch (step) {
    case 0:
      return {kSettingsSize, true};
    case 1:
      return {kSystemConfigSize, true};
    case 2:
      return {kHistoryRecordSize, false};
    case 3:
      return {0, false};
    default:
      return {firstOfStep ? kFileAreaRecordSize : kFileRecordSize, false};
  }
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

BoardCheck RunSteps(DiskInterface& inner) {
  BoardCheck c;
  WatchingDisk disk(inner, StandsAsFifo);
  MemoryConsole console;
  GeneratorRecords& r = c.records;
  size_t step = 0, seen = 0;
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
      c.files.push_back(DescribeFile(o.name, UseOf(step, first), o.code, readCode));
    }
  };
  try {
    console.MakeReady();
    LoadSettings(console, disk, r.settings);
    note(nullptr), c.settingsRead = true, ++step;
    LoadSystemConfig(console, disk, r.settings.configPath(), r.system);
    note(nullptr), c.systemRead = true, ++step;
    LoadHistory(console, disk, r.system.dataPath, r.today, r.totals, r.speeds);
    note(nullptr), c.historyRead = true, ++step;
    c.historyDays = c.files.back().records;
    LoadAvoidList(console, disk, r.settings.avoidFile(), r.avoid);
    c.avoidListOpened = seen < disk.Opens().size() && disk.Opens()[seen].code == 0;
    note(nullptr), c.avoidRead = true, ++step;
    if (!c.avoidListOpened && !c.files.empty() && c.files.back().dosName == r.settings.avoidFile())
      c.files.back().runSays = r.settings.avoidFile() + " not found. Scanning all directories.";
    size_t firstOfScan = c.files.size();
    ScanFileAreas(console, disk, r.system.dataPath, r.avoid, r.top, &c.scan);
    note(nullptr), c.scanned = true;
    for (size_t i = firstOfScan; i < c.files.size(); ++i) {
      FileState& f = c.files[i];
      if (f.kind == FileState::kFound) continue;
      f.runSays = i == firstOfScan ? "Error accessing FAREAS.DAT. File list will be blank."
                                   : "Error accessing " + f.dosName + " - skipping.";
    }
  } catch (const RunWouldBlock& e) {
    note(nullptr);
    c.status = kBreakStatus;
    c.why = e.name + " is a FIFO: vornedal would wait there until broken off with Ctrl-C";
    c.refused = disk.Refused();
    return c;
  } catch (const ProgramExit& e) {
    note(nullptr);
    c.status = e.status;
    const char* names[] = {"", "VORNEDAL.CFG", "CONFIG.TG", "HISTORY.DAT"};
    std::string name = e.status >= 1 && e.status <= 3 ? names[e.status] : "?";
    c.why = name + " cannot be opened: vornedal would stop with \"Error accessing " + name + "\"";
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
  c.drives = DriveMappings(names);
  return c;
}
