#pragma once
// File dialog filters. The program states them as "Description|pattern|..."
// pairs; Qt's dialogs take "Description (pattern)" entries joined by ";;".

#include <string>
#include <string_view>

namespace quelm {

// The data file's filters: Save offers data files, the "Graph" window's load
// offers the older ".CH4" files too.
inline constexpr const char* kDataFileFilter = "DataLogger Files (*.RavDat)|*.RavDat|";
inline constexpr const char* kDataFileLoadFilter =
    "DataLogger Files (*.RavDat)|*.RavDat|*.CH4|*.CH4|";
// File > Export's filters, one per format.
inline constexpr const char* kCsvExportFilter = "CSV Files (*.csv)|*.csv|";
inline constexpr const char* kJsonExportFilter = "JSON Files (*.json)|*.json|";

// Each pair becomes one entry: the description alone when it already names its
// pattern, else the description followed by the pattern in parentheses.
// A pattern of several globs ("*.a;*.b") is listed with blanks ("*.a *.b").
std::string dialogFilter(const std::string& pairs);

// Whether a file name ends as one of the filter's "*.ext" patterns, in any case of
// letters, as the file dialogs match them.
bool matchesFilter(const std::string& pairs, std::string_view fileName);

} // namespace quelm
