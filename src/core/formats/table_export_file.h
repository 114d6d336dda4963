#pragma once
// The CSV or JSON export as a file: which of the two a name asks for, and the one encoder
// both `quelm-cli export --format csv|json` and the windows' File > Export write with, so
// the same recording gives the same bytes whichever wrote them.

#include "core/common/recording.h"
#include "core/common/status.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace quelm {

enum class TableExportFormat { Csv, Json };

// ".csv" or ".json".
const char* tableExportExtension(TableExportFormat format);
// Its file dialog filter (file_filter.h).
const char* tableExportFilter(TableExportFormat format);

// The format a file name's extension names, in any case of letters; none for another one.
std::optional<TableExportFormat> tableExportFormatOf(const std::filesystem::path& path);

// The export of one or more recordings in `format` (csv_export.h, json_export.h). `names`,
// one per recording (such as its file name), say which recording a CSV refuses for its units.
Result<std::string> encodeTableExport(TableExportFormat format,
                                      std::span<const Recording> recordings,
                                      std::span<const std::string> names);

} // namespace quelm
