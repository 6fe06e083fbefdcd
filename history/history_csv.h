// The records as CSV (RFC 4180): a header, then one row per record in file
// order, each line ended with CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "generator/history.h"

std::string CsvHeader();
// index counts from 0; the stored date is given as UTF-8, the date as
// YYYY-MM-DD or empty when it does not parse.
void AppendCsvRow(std::string& out, uint64_t index, const HistoryRecord& record);
// text quoted when it holds a comma, a quote, CR or LF.
void AppendCsvField(std::string& out, std::string_view text);
