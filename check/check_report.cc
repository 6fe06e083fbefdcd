#include "check/check_report.h"

#include <cstdio>

#include "board/bulletin_figures.h"
#include "common/bulletin_fields.h"
#include "common/cp437.h"
#include "common/pipe_text.h"
#include "common/version.h"

namespace {

struct Paint {
  bool on;
  std::string operator()(const char* sgr, const std::string& text) const {
    return on ? std::string("\x1b[") + sgr + "m" + text + "\x1b[0m" : text;
  }
};
constexpr char kGood[] = "32", kBad[] = "1;31", kWarn[] = "33", kHead[] = "1";

std::string Plural(uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Padded(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string StateLine(const FileState& f, const Paint& paint) {
  std::string bytes = Plural(f.bytes, "byte", "bytes");
  switch (f.kind) {
    case FileState::kFound:
      if (f.bytes == 0) return paint(kGood, "found") + ": empty";
      return paint(kGood, "found") + ": " + bytes +
             (f.recordSize ? ", " + Plural(f.records, "record", "records") + " of " +
                                 std::to_string(f.recordSize) + " bytes read"
                           : "");
    case FileState::kMissing:
      return paint(kBad, "missing");
    case FileState::kNoAccess:
      return paint(kBad, "not openable");
    case FileState::kFolderInTheWay:
      return paint(kBad, "a folder in the way");
    case FileState::kCutShort:
      return paint(kBad, "a record cut short") + ": " + bytes + ", " +
             Plural(f.records, "whole record", "whole records") + ", the record at byte " +
             std::to_string(f.cutAt) + " ends early";
    case FileState::kReadFailed:
      return paint(kBad, "a read failed");
    case FileState::kOpenFailed:
      return paint(kBad, "cannot be opened");
    case FileState::kWouldBlock:
      return paint(kBad, "a FIFO");
  }
  return paint(kGood, "found") + ": " + bytes;
}

void File(std::string& out, const FileState& f, const Paint& paint) {
  out += "  " + Cp437ToUtf8(f.dosName.empty() ? "(an empty name)" : f.dosName) + "\n";
  if (!f.host.empty()) {
    out += "      host path: " + f.host;
    if (!f.realHost.empty()) out += " (that is " + f.realHost + ")";
    out += "\n";
  }
  out += "      " + StateLine(f, paint) + "\n";
  for (const std::string& h : f.hints) out += "      " + h + "\n";
  if (!f.runSays.empty())
    out += "      the run passes it over, showing \"" + Cp437ToUtf8(f.runSays) + "\"\n";
}

const FileState* FileNamed(const BoardCheck& c, const std::string& name) {
  for (const FileState& f : c.files)
    if (f.dosName == name) return &f;
  return nullptr;
}

// The avoid-list entry an area was avoided by (first match), numbered from 1.
int AvoidingEntry(const AvoidList& list, const std::string& listName) {
  AvoidMatches seen{};
  IsAvoided(list, listName, &seen);
  for (int i = 0; i < kAvoidEntries; ++i)
    if (seen[i]) return i + 1;
  return 0;
}

void MissedEntries(std::string& out, const BoardCheck& c, const Paint& paint) {
  if (c.missedAvoid.empty()) return;
  out += "  " + paint(kWarn, "Avoid entries that match no area's list name") +
         " (an entry must equal the name exactly, without \".FB\"):\n";
  for (const MissedAvoidEntry& m : c.missedAvoid) {
    out += "    entry " + std::to_string(m.number) + " \"" + Cp437ToUtf8(m.entry) + "\"";
    const AvoidNearMiss& near = m.nearMiss;
    if (near.listName.empty())
      out += ": no area's list name is near it\n";
    else if (!near.line.empty())
      out += " most likely means " + Cp437ToUtf8(near.listName) + ": write the line " +
             Cp437ToUtf8(near.line) + "\n";
    else
      out += " most likely means the area " + Cp437ToUtf8(near.listName) + ": " + near.whyNoLine +
             "\n";
    if (!m.runSays.empty())
      out += "      a run without a terminal tells \"vornedal: " + Cp437ToUtf8(m.runSays) + "\"\n";
  }
}

std::string Columns(size_t n) { return Plural(n, "column", "columns"); }

// The bulletin's figures that do not fit their fields: each is written
// whole, so the row shows it as the bulletin will.
void WideFigures(std::string& out, const BoardRecords& r, const Paint& paint) {
  for (const BulletinFigure& f : BulletinFigures(r.totals, r.today)) {
    size_t n = f.text.size();
    if (f.column == BulletinFigure::kDate) {
      if (n == f.columns) continue;
      out += "  " + paint(kWarn, "The date") + " \"" + Cp437ToUtf8(f.text) + "\" has " +
             Plural(n, "character", "characters") + ", not " + std::to_string(f.columns) +
             ": the date row's right border moves " +
             Columns(n > f.columns ? n - f.columns : f.columns - n) +
             (n > f.columns ? " right" : " left") + "\n";
      continue;
    }
    if (n < f.columns) continue;
    bool total = f.column == BulletinFigure::kTotal;
    out += "  " + paint(kWarn, f.row) + ": " + (total ? "the total " : "today's figure ") + f.text;
    if (n == f.columns)
      out += " fills its " + Columns(f.columns) + ", so it touches " +
             (total ? "the label" : "the total before it") + "\n";
    else
      out += " is wider than its " + Columns(f.columns) + ": the row's right border moves " +
             Columns(n - f.columns) + " right\n";
  }
}

void WhatTheRunUses(std::string& out, const BoardCheck& c, const Paint& paint) {
  const BoardRecords& r = c.records;
  out += "\n" + paint(kHead, "What the run would use") + "\n";
  if (!c.systemRead) {
    out += "  nothing: the run stops before it has read CONFIG.TG\n";
    return;
  }
  out += "  Board name: " + Cp437ToUtf8(VisibleText(r.system.boardName));
  if (VisibleText(r.system.boardName) != r.system.boardName)
    out += "  (as stored: " + Cp437ToUtf8(r.system.boardName) + ")";
  out += "\n";
  if (NameLeavesBackground(r.system.boardName, r.settings.bbsNameColor()))
    out += "  The name leaves a background colour set: the bulletin writes |16 after it, so the "
           "rest of its row is on black\n";
  if (!c.historyRead) return;
  out += "  History: " + Plural(c.historyDays, "day", "days");
  if (c.historyDays) out += ", the last dated \"" + Cp437ToUtf8(r.today.date()) + "\"";
  out += "\n";
  WideFigures(out, r, paint);
  out += "  Last day's calls by speed:";
  for (int g = 0; g < kSpeedGroups; ++g)
    out += std::string(g ? ", " : " ") + std::string(kSpeedGroupFields[g].label) + " " +
           std::to_string(r.speeds.groups[g]);
  out += " (total " + std::to_string(r.speeds.speedTotal) + ")\n";
  if (!c.avoidRead) return;
  int entries = 0;
  for (const std::string& e : r.avoid.entries) entries += !e.empty();
  out += "  Avoid list " + Cp437ToUtf8(r.settings.avoidFile()) + ": ";
  out += c.avoidListOpened ? Plural(entries, "entry", "entries")
                           : std::string("not found, every area is scanned");
  for (int i = 0; i < entries; ++i)
    out += std::string(i ? ", " : ": ") + "\"" + Cp437ToUtf8(r.avoid.entries[i]) + "\"";
  out += "\n";
  bool scanStarted = c.scanned || !c.scan.areas.empty();
  if (!scanStarted) return;
  if (!c.scan.areasOpened) {
    out += "  " + paint(kWarn, "FAREAS.DAT cannot be opened") +
           ": no area is scanned and the bulletin lists no file\n";
  } else {
    out += "  Areas, in the order of FAREAS.DAT: " + Plural(c.scan.areas.size(), "area", "areas") +
           (c.scanned ? "" : " up to where the run stops") + "\n";
    for (size_t i = 0; i < c.scan.areas.size(); ++i) {
      const AreaOutcome& a = c.scan.areas[i];
      std::string line =
          "    " + Padded(std::to_string(i + 1), 4) +
          Padded(Cp437ToUtf8(a.area.listName.empty() ? "(no name)" : a.area.listName) + " ", 10);
      if (a.kind == AreaOutcome::kAvoided) {
        int e = AvoidingEntry(r.avoid, a.area.listName);
        line += paint(kWarn, "avoided") + " by entry " + std::to_string(e) + " \"" +
                Cp437ToUtf8(r.avoid.entries[e - 1]) + "\"" +
                (r.avoid.entries[e - 1].empty() ? " (an empty entry matches an empty name)" : "");
      } else {
        const FileState* f = FileNamed(c, a.listFile);
        std::string host = f ? f->host : a.listFile;
        bool stopsHere = !c.scanned && i + 1 == c.scan.areas.size() && f &&
                         f->kind != FileState::kFound && f->kind != FileState::kMissing;
        if (stopsHere)
          line += paint(kBad, "the run stops here") + ": " + host;
        else if (a.kind == AreaOutcome::kListMissing)
          line += paint(kBad, "list missing") + ": " + Cp437ToUtf8(a.listFile) + " (see above)";
        else
          line += paint(kGood, "scanned") + ": " + host + ", " + Plural(a.files, "file", "files");
      }
      out += line + "\n";
    }
  }
  if (!c.scanned) {
    return;
  }
  MissedEntries(out, c, paint);
  out += "  The ten files the bulletin would list:\n";
  for (int s = 0; s < kTopFileSlots; ++s) {
    const TopFileSlot& slot = r.top.slots[s];
    std::string line = "    " + Padded(std::to_string(s + 1), 4);
    int area = c.scan.slotArea[s];
    if (area < 0) {
      line += "(empty)";
    } else {
      line += Padded(Cp437ToUtf8(slot.name), 13) + Padded(std::to_string(slot.downloads), 6) +
              "area " + std::to_string(area + 1) + " " +
              Cp437ToUtf8(c.scan.areas[area].area.listName);
    }
    out += line + "\n";
  }
}

void Bulletin(std::string& out, const BoardCheck& c, const Paint& paint) {
  if (!c.bulletin) return;
  const BulletinTarget& b = *c.bulletin;
  out += "  Bulletin: " + Cp437ToUtf8(b.dosName) + "\n";
  out += "      host path: " + b.host + "\n";
  out += "      " + (b.code ? paint(kBad, "cannot be replaced") : paint(kGood, "can be replaced")) +
         "\n";
  for (const std::string& n : b.notes) out += "      " + n + "\n";
}

}  // namespace

std::string StatusLine(const BoardCheck& c) {
  return "Exit status " + std::to_string(c.status) + ": " + c.why + ".";
}

std::string CheckReport(const BoardCheck& c, const std::string& folder, bool colour) {
  Paint paint{colour};
  std::string out =
      paint(kHead, std::string("vornedal-check ") + kVersion + " in " + folder) + "\n\n";
  if (!c.runsAs.empty()) out += c.runsAs + "\n\n";
  if (!c.drives.empty()) {
    out += paint(kHead, "Drives, as this host maps them") + "\n";
    for (const std::string& d : c.drives) out += "  " + d + "\n";
    out += "\n";
  }
  out += paint(kHead, "Files, in the order vornedal opens them") + "\n";
  for (const FileState& f : c.files) File(out, f, paint);
  if (c.historyRead && c.records.settings.avoidFile().empty())
    out += "  (the avoid list's name is empty: the run opens nothing and scans every area)\n";
  WhatTheRunUses(out, c, paint);
  Bulletin(out, c, paint);
  for (const std::string& name : c.refused)
    out += "  the run tried to write " + name + ": refused\n";
  out += "\n" + paint(c.status ? kBad : kGood, StatusLine(c)) + "\n";
  return out;
}
