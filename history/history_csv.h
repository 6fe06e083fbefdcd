// The records as CSV (RFC 4180): a header, then one row per record in file
// order, each line ended with CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "history/history_board.h"

std::string CsvHeader();
// The stored date is given as UTF-8, the date as YYYY-MM-DD or empty when
// it does not parse.
void AppendCsvRow(std::string& out, const FoldedRecord& record);
// text quoted when it holds a comma, a quote, CR or LF.
void AppendCsvField(std::string& out, std::string_view text);
