#pragma once
// The traverse file: a traverse as one JSON document (docs/traverse-file.md), written whole
// or not at all, so it can be saved at every accepted point and opened again to go on.

#include "core/common/status.h"
#include "core/traverse/traverse_job.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quelm {

inline constexpr const char* kTraverseFileFormat = "quelm-traverse";
inline constexpr int kTraverseFileVersion = 1;
inline constexpr const char* kTraverseFileExtension = ".traverse.json";
// The longest document read, from a file or as text. Named here so that a caller offering a
// file to open can tell the user the same bound: a traverse of hundreds of points read for
// minutes each stays far below it, and a file beyond it is no traverse.
inline constexpr std::uintmax_t kLargestTraverseFile = std::uintmax_t{16} << 20;

// The document of a job: UTF-8 JSON ending in a line end, its results computed from its
// points (none while no point counts).
std::string encodeTraverseFile(const TraverseJob& job);

// The job a document holds, or a sentence saying what in it is wrong (not JSON, another
// format, a newer version, a missing or mistyped key, a plan whose points do not match its
// duct and method, a reading that is not a number).
Result<TraverseJob> decodeTraverseFile(std::string_view text);

// The job saved as `path`, replacing it whole.
Status saveTraverseFile(const std::filesystem::path& path, const TraverseJob& job);
// The job in `path`; a file that cannot be read or decoded says which and why.
Result<TraverseJob> loadTraverseFile(const std::filesystem::path& path);

} // namespace quelm
