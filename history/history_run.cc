#include "history/history_run.h"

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

constexpr size_t kFlushAt = 16 * 1024;  // small: what a large board fills counts as its memory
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

  auto toOutput = [&](const std::string& file, std::string_view content) {
    CheckBreak(console);
    if (file == "-") {
      if (!toStandardOutput(content)) throw IoError(kDiskWriteError, "WriteHistory -");
    } else if (int code = disk.ReplaceWhole(file, content)) {
      throw IoError(code, "WriteHistory " + file);
    }
  };

  // The CSV is made while the records go by: to standard output a piece at
  // a time, to a file whole, for the replace.
  std::string csv;
  RecordVisitor visit;
  if (!o.csv.empty()) {
    csv.reserve(kFlushAt + 1024);  // in every run alike, so no board takes more
    visit = [&](const FoldedRecord& r) {
      if (r.index == 0) csv += CsvHeader();
      AppendCsvRow(csv, r);
      if (r.index % kBreakCheckEvery == 0) CheckBreak(console);
      if (o.csv == "-" && csv.size() >= kFlushAt) {
        toOutput("-", csv);
        csv.clear();
      }
    };
  }
  LoadHistoryBoard(console, disk, board, visit);
  if (!o.csv.empty() && board.fold.records == 0) csv = CsvHeader();

  std::string generated = IsoTimeUtc(now);
  if (!o.anyOutput()) toOutput("-", HistorySummary(board));
  if (!o.bulletin.empty()) toOutput(o.bulletin, HistoryBulletin(board));
  if (!o.html.empty()) toOutput(o.html, HistoryPage(board, generated));
  if (!o.svgs.empty()) {
    std::vector<Chart> charts = HistoryCharts(board);
    ChartColors colors = PageColors(board);
    std::string name = Cp437ToUtf8(VisibleText(board.system.boardName));
    for (const SvgOutput& svg : o.svgs)
      for (const Chart& c : charts)
        if (c.kind == svg.kind) toOutput(svg.file, ChartSvg(c, colors, name, true));
  }
  if (!o.csv.empty()) toOutput(o.csv, csv);
  if (!o.json.empty()) toOutput(o.json, HistoryJson(board, generated));
}
