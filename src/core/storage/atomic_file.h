#pragma once
// Replacing whole files so that a reader sees either the old contents or the new,
// never a part: the bytes go to a fresh temporary file beside the target, which is
// renamed over it only once it is complete and flushed.

#include "core/common/status.h"

#include <chrono>
#include <filesystem>
#include <span>
#include <string_view>

namespace quelm {

// One file and its new contents.
struct FileReplacement {
    std::filesystem::path target;
    std::string_view bytes;
};

// Writes `bytes` as the new contents of `target`.
// - A symbolic link is followed: its final target is replaced and the link stays.
// - An existing file keeps its mode (and, where allowed, its owner); a new file gets
//   the usual mode for new files (0666 less the umask). On Windows it keeps its
//   attributes (hidden, system, archive).
// - A read-only file is refused, as is anything that is not a regular file; on Windows
//   also a file another program holds open without sharing its removal.
// - The temporary file is created exclusively under a unique short name, so nothing
//   placed in the folder beforehand (a link, a stale file) is written through, and any
//   name the system allows for the target can be replaced.
// On failure the target is untouched, no temporary file is left and the reason is a
// sentence naming the file and the cause ("the disk is full", ...).
Status replaceFileContents(const std::filesystem::path& target, std::string_view bytes);

// Replaces several files as one save, each as above: every target is checked and every
// new file written whole and flushed before the first one is put in place, so a refused
// target, a full disk or a name that is too long leaves every target untouched. Only the
// final renames themselves failing partway (the disk vanishing between two of them) could
// leave the earlier targets replaced; they run in the order given.
Status replaceFilesTogether(std::span<const FileReplacement> files);

// What became of files that must not replace anything.
enum class NewFiles {
    Written, // every file is in place under its name
    Taken,   // a name was taken, before or during the write: nothing of this call is left
};

// Writes files under names nothing stands at, as one save: for a name chosen by the
// program (a free copy name, the next number of a series) that another program, or the
// user, may take between the look and the write. Every new file is written whole and
// flushed first, as above; then each is given its name only while nothing stands there,
// in one step with the check (never a rename over it). Anything at a name (a file, a
// folder, a link, dangling too) makes it Taken, and the files this call already placed are
// removed again, so the caller can try the next name. Other failures as above.
Result<NewFiles> writeNewFilesTogether(std::span<const FileReplacement> files);

// Removes temporary files that replacements in the folder of `target` left behind when
// the program was killed midway: regular files (never links) with the temporary-name
// pattern, last written at least `minimumAge` ago and not held by a write in flight (a
// replacement holds its temporary file locked until it is in place, where the system
// allows). Best effort: errors are ignored.
void removeStaleTemporaryFiles(const std::filesystem::path& target,
                               std::filesystem::file_time_type::duration minimumAge);
// The age that removes the temporary files of any save that is not running: a save holds
// its own locked from the moment it is made, so only that moment needs sparing.
inline constexpr std::filesystem::file_time_type::duration kAbandonedTemporaryAge =
    std::chrono::seconds(2);

} // namespace quelm
