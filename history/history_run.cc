#include "history/history_run.h"

#include "common/buffered_output.h"
#include "common/console.h"
#include "common/cp437.h"
#include "common/pipe_text.h"
#include "common/io_error.h"
#include "common/signals.h"
#include "history/history_bulletin.h"
#include "history/history_charts.h"
#include "history/history_csv.h"
#include "history/history_date.h"
#include "history/history_json.h"
#include "history/history_page.h"
#include "history/history_summary.h"
#include "history/outputs_disk.h"

namespace {

constexpr uint64_t kBreakCheckEvery = 4096;

void CheckBreak(Console& console) {
  if (BreakRequested()) console.EndWithBreak();
}

}  // namespace

void RunHistory(Console& console, DiskInterface& realDisk, const HistoryOptions& o,
                HistoryBoard& board, int64_t now, const StandardOutput& toStandardOutput) {
  std::vector<std::string> files;
  for (const std::string* f : {&o.bulletin, &o.html, &o.csv, &o.json})
    if (!f->empty() && *f != "-") files.push_back(*f);
  for (const SvgOutput& s : o.svgs)
    if (s.file != "-") files.push_back(s.file);
  OutputsDisk disk(realDisk, files);
  // A failed replace ends the run; one refused for naming an input says so.
  auto failed = [&](const std::string& file, int code) {
    if (code == kAccessDenied && disk.IsInput(file)) {
      std::string line = file + " is a file this run reads: not replaced";
      console.Write(line);
      console.EndLine();
      console.Notice(line);
    }
    throw IoError(code, "WriteHistory " + file);
  };

  auto toOutput = [&](const std::string& file, std::string_view content) {
    CheckBreak(console);
    if (file == "-") {
      if (!toStandardOutput(content)) throw IoError(kDiskWriteError, "WriteHistory -");
    } else if (int code = disk.ReplaceWhole(file, content)) {
      failed(file, code);
    }
  };

  // Every output but the CSV is drawn from the fold.
  bool folded = !o.bulletin.empty() || !o.html.empty() || !o.svgs.empty() || !o.json.empty() ||
                !o.AnyOutput();
  // The CSV is made while the records go by and written as it is made: to
  // standard output, or into the replace of its file that the run opens
  // first and commits last, so the board is read once and the CSV is never
  // held whole. A failed write ends the reading.
  auto loadWithCsv = [&](const DiskInterface::ContentSink& put) {
    auto check = [&](int code) {
      if (code) throw IoError(code, "WriteHistory " + o.csv);
    };
    check(put(CsvHeader()));
    LoadHistoryBoard(console, disk, board, [&](const FoldedRecord& r) {
      char row[kMaxCsvRow];
      check(put(std::string_view(row, PutCsvRow(row, r))));
      if (r.index % kBreakCheckEvery == 0) CheckBreak(console);
    }, folded ? HistoryPass::kFold : HistoryPass::kVisitOnly);
    return 0;
  };
  if (o.csv.empty()) {
    LoadHistoryBoard(console, disk, board);
  } else if (o.csv == "-") {
    CheckBreak(console);
    // Through a buffer, as the replace of a file is written.
    BufferedOutput out([&](std::string_view bytes) {
      return toStandardOutput(bytes) ? 0 : kDiskWriteError;
    });
    loadWithCsv([&](std::string_view piece) { return out.Put(piece); });
    if (int code = out.Flush()) throw IoError(code, "WriteHistory -");
  } else {
    CheckBreak(console);
    // Opened here and put in place once the board is read: a failure on the
    // way, or an exception, leaves the old file as it was.
    std::unique_ptr<PendingReplace> csv;
    if (int code = disk.StartReplace(o.csv, &csv)) failed(o.csv, code);
    loadWithCsv([&](std::string_view piece) { return csv->Write(piece); });
    if (int code = csv->Commit()) failed(o.csv, code);
  }

  std::string generated = IsoTimeUtc(now);
  if (!o.AnyOutput()) toOutput("-", HistorySummary(board));
  if (!o.bulletin.empty()) toOutput(o.bulletin, HistoryBulletin(board));
  if (!o.html.empty()) toOutput(o.html, HistoryPage(board, now));
  if (!o.svgs.empty()) {
    std::vector<Chart> charts = HistoryCharts(board);
    ChartColors colors = PageColors(board);
    std::string name = Cp437ToUtf8(VisibleText(board.system.boardName));
    for (const SvgOutput& svg : o.svgs)
      for (const Chart& c : charts)
        if (c.kind == svg.kind) toOutput(svg.file, ChartSvg(c, colors, name, true));
  }
  if (!o.json.empty()) toOutput(o.json, HistoryJson(board, generated));
}
