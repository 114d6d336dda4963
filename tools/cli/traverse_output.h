#pragma once
// What the traverse commands print around their tables: a traverse's duct, method, lines
// and notes, and labelled rows in one column, in the texts the window and the report use.

#include "core/traverse/traverse_job.h"
#include "core/traverse/traverse_text.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quelm::cli {

// The duct, the method, the lines and their points, the port offset, and each note given.
std::vector<TextRow> traverseRows(const TraverseJob& job);

// One line per row: the label padded to the longest label's column (an empty label
// continues the row above), then the value; each line starts with `indent` spaces. A row
// with neither is an empty line.
std::string rowLines(const std::vector<TextRow>& rows, std::size_t indent = 0);

} // namespace quelm::cli
