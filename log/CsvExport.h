#pragma once
// The log as CSV text: a "Time" column and the twenty viewer channels, numbers in
// the shortest form that reads back to the same float, '.' as decimal separator
// whatever the locale. The command-line tool and the viewer's export both write
// through WriteCsv.

#include "log/SampleLog.h"

#include <QString>

#include <functional>
#include <ostream>
#include <string>

namespace dp {

// Hands out the next sample to write, or null after the last.
using SampleSource = std::function<const TEngineSample*()>;

std::string CsvHeader();
std::string CsvRow(const TEngineSample& sample);
// The header, then one row per sample of next, each line ended by '\n'. What next
// throws goes through, after the rows before it.
void WriteCsv(std::ostream& out, const SampleSource& next);
// The whole log, Head first.
void WriteCsv(const SampleLog& log, std::ostream& out);
SampleSource WholeLog(const SampleLog& log);

// Writes the CSV file through the checked whole-file writing, which never leaves a
// part-written file under fileName (not even over an old file in a read-only folder).
// Throws IoError with the reason.
void SaveCsv(const QString& fileName, const SampleSource& next);

}  // namespace dp
