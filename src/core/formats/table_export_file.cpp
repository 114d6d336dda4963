/*
 * Maps each table export format to its extension and file dialog filter through the single table
 * kFormats, which the lookups by format and the detection by file name both walk. Encoding is
 * handed to the CSV or JSON encoder.
 */
#include "core/formats/table_export_file.h"

#include "core/common/file_error_text.h"
#include "core/formats/csv_export.h"
#include "core/formats/file_filter.h"
#include "core/formats/json_export.h"

namespace quelm {

namespace {

struct FormatRow {
    TableExportFormat format;
    const char* extension;
    const char* filter;
};
constexpr FormatRow kFormats[] = {
    {TableExportFormat::Csv, ".csv", kCsvExportFilter},
    {TableExportFormat::Json, ".json", kJsonExportFilter},
};

const FormatRow& rowOf(TableExportFormat format) {
    for (const FormatRow& row : kFormats) {
        if (row.format == format) {
            return row;
        }
    }
    // A format missing from the table falls back to the first row, CSV.
    return kFormats[0];
}

} // namespace

const char* tableExportExtension(TableExportFormat format) {
    return rowOf(format).extension;
}

const char* tableExportFilter(TableExportFormat format) {
    return rowOf(format).filter;
}

std::optional<TableExportFormat> tableExportFormatOf(const std::filesystem::path& path) {
    const std::string name = pathText(path.filename());
    for (const FormatRow& row : kFormats) {
        // The first row in table order whose filter matches the file name decides the format.
        if (matchesFilter(row.filter, name)) {
            return row.format;
        }
    }
    return std::nullopt;
}

Result<std::string> encodeTableExport(TableExportFormat format,
                                      std::span<const Recording> recordings,
                                      std::span<const std::string> names) {
    if (format == TableExportFormat::Json) {
        // The JSON encoder takes no names; only the CSV encoder uses them.
        return encodeJsonExport(recordings);
    }
    return encodeCsvExport(recordings, names);
}

} // namespace quelm
