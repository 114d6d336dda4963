#pragma once
// The system's part of replacing a file (see atomic_file.h): looking at what stands at a
// target, writing the new contents to a temporary file beside it, and renaming that over
// the target. One source per system, replacement_file_posix.cpp and
// replacement_file_windows.cpp; atomic_file.cpp holds the rest.

#include "core/common/status.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace quelm {

// One target from its check until its new contents are in place. A temporary file that
// was not put in place is removed with this object.
class PendingReplacement {
public:
    // `shown` is the target as the caller named it, for messages; `file` is where the
    // write ends up, links followed. Refuses what may not be replaced (not a regular file,
    // read-only, a name longer than the system allows) before anything is written, and
    // keeps what the new file must take over from the old one.
    static Result<PendingReplacement> check(const std::filesystem::path& shown,
                                            const std::filesystem::path& file);

    PendingReplacement(PendingReplacement&& other) noexcept;
    PendingReplacement& operator=(PendingReplacement&& other) noexcept;
    ~PendingReplacement();

    // Writes `bytes` whole to a new temporary file beside the target, created exclusively
    // so nothing placed there beforehand is written through, gives it what the old file
    // had, and hands it to the disk.
    Status prepare(std::string_view bytes);
    // Renames the prepared file over the target.
    Status putInPlace();
    // Gives the prepared file the target's name only while nothing stands there, in one
    // step, so a file another program placed there meanwhile is never replaced: true when
    // the name was taken by this call, false when something had it first.
    Result<bool> claimName();
    // Hands the target's name in its folder to the disk; best effort.
    void flushFolder() const;

private:
    struct System; // the system's view of the target and of the temporary file
    explicit PendingReplacement(std::unique_ptr<System> system);

    std::unique_ptr<System> system_;
};

// Shared by both systems' sources, defined in atomic_file.cpp.

// How many fresh temporary names a creation tries before it gives up.
inline constexpr int kTemporaryCreateAttempts = 16;
// A fresh temporary name beside `file`, of the pattern the cleanup knows.
std::filesystem::path temporaryNameBeside(const std::filesystem::path& file);
// "Could not save "<target>": <cause>."
Failure replacementFailure(const std::filesystem::path& target, const std::string& cause);
// Whether a replacement still writes the temporary file `path` (where the system can tell).
bool temporaryInUse(const std::filesystem::path& path);
// The failure when the folder of `file` takes no new file.
Status folderNotWritable(const std::filesystem::path& shown, const std::filesystem::path& file);

} // namespace quelm
