#pragma once
// Replacing a whole file so that a reader sees either the old contents or the new,
// never a part: the bytes go to a fresh temporary file beside the target, which is
// renamed over it only once it is complete and flushed.

#include "common/status.h"

#include <filesystem>
#include <string_view>

namespace quelm {

// Writes `bytes` as the new contents of `target`.
// - A symbolic link is followed: its final target is replaced and the link stays.
// - An existing file keeps its mode (and, where allowed, its owner); a new file gets
//   the usual mode for new files (0666 less the umask).
// - A read-only file is refused, as is anything that is not a regular file.
// - The temporary file is created exclusively under a unique name, so nothing placed
//   in the folder beforehand (a link, a stale file) is written through.
// On failure the target is untouched, no temporary file is left and the reason is a
// sentence naming the file and the cause ("the disk is full", ...).
Status replaceFileContents(const std::filesystem::path& target, std::string_view bytes);

// Removes temporary files a replacement of `target` left behind when the program was
// killed midway: regular files (never links) beside it with its temporary-name pattern,
// last written at least `minimumAge` ago, so a write in flight elsewhere is spared.
// Best effort: errors are ignored.
void removeStaleTemporaryFiles(const std::filesystem::path& target,
                               std::filesystem::file_time_type::duration minimumAge);

} // namespace quelm
