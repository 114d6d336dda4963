/*
 * Resolves each target through its links and checks it with PendingReplacement. Every new content
 * is prepared before the first one is put in place. Then each is put in place in the given order,
 * and finally flushFolder is called for each. replaceFileContents is the one-file case of
 * replaceFilesTogether. writeNewFilesTogether instead claims names that must be free and removes
 * the files it placed when a name is taken. removeStaleTemporaryFiles sweeps the folder of a
 * target's final file for aged files that match the temporary-name pattern.
 */
#include "core/storage/atomic_file.h"

#include "core/common/file_error_text.h"
#include "core/storage/replacement_file.h"

#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace quelm {

namespace fs = std::filesystem;

namespace {

// Links are followed at most this deep, as the system does, so a loop ends.
constexpr int kMaxLinkDepth = 40;
// Temporary names are ".quelm-" and random letters and ".tmp": hidden, short whatever the
// target's length (23 characters), and never colliding in practice; creation is exclusive
// anyway.
constexpr const char* kTemporaryPrefix = ".quelm-";
constexpr const char* kTemporarySuffix = ".tmp";
constexpr char kTemporaryLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kTemporaryNameLetters = 12;

std::string quoted(const fs::path& path) {
    return "\"" + pathText(path) + "\"";
}

// The file a write to `path` ends in: links followed, relative ones against their own folder.
std::optional<fs::path> finalTarget(fs::path path, std::error_code& ec) {
    // A missing path ends the walk as it is, so a new file's path or a dangling link's target is
    // returned; any other lookup error ends the walk with ec set.
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        const auto st = fs::symlink_status(path, ec);
        if (ec && ec != std::errc::no_such_file_or_directory) {
            return std::nullopt;
        }
        ec.clear();
        if (!fs::is_symlink(st)) {
            return path;
        }
        const fs::path link = fs::read_symlink(path, ec);
        if (ec) {
            return std::nullopt;
        }
        // A relative link resolves against the link's own folder: "/d/a" pointing to "b" goes on
        // at "/d/b".
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    // After kMaxLinkDepth links without reaching a non-link, the walk fails as a loop.
    ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return std::nullopt;
}

std::string randomLetters() {
    // Each thread has its own generator, seeded once, so threads never share its state.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    // sizeof counts the closing NUL, so the top index is the last letter and never the terminator.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kTemporaryLetters) - 2);
    std::string letters;
    for (int i = 0; i < kTemporaryNameLetters; ++i) {
        letters += kTemporaryLetters[pick(generator)];
    }
    return letters;
}

// Whether a file name (in the platform's own characters) has the temporary-name pattern.
bool isTemporaryName(const fs::path::string_type& name) {
    // The prefix and suffix are converted to the native string type, so they compare against wide
    // names on Windows too.
    const fs::path::string_type prefix = fs::path(kTemporaryPrefix).native();
    const fs::path::string_type suffix = fs::path(kTemporarySuffix).native();
    // A wrong length, prefix or suffix rejects the name before its letters are looked at.
    if (name.size() != prefix.size() + kTemporaryNameLetters + suffix.size() ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < prefix.size() + kTemporaryNameLetters; ++i) {
        const auto c = name[i];
        // Only lower-case letters and digits match what randomLetters draws.
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

// Every new file complete on disk before any target changes; leaving the caller's scope on
// a failure removes the temporary files written so far.
Status prepareAll(std::vector<PendingReplacement>& pending,
                  std::span<const FileReplacement> files) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        // pending[i] belongs to files[i], because both were built in the same order.
        if (Status written = pending[i].prepare(files[i].bytes); !written) {
            return written;
        }
    }
    return Status::success();
}

} // namespace

fs::path temporaryNameBeside(const fs::path& file) {
    return file.parent_path() / (kTemporaryPrefix + randomLetters() + kTemporarySuffix);
}

Failure replacementFailure(const fs::path& target, const std::string& cause) {
    return Status::failure("Could not save " + quoted(target) + ": " + cause + ".");
}

Status folderNotWritable(const fs::path& shown, const fs::path& file) {
    return replacementFailure(shown,
                              "its folder " + quoted(file.parent_path()) + " is not writable");
}

Status replaceFileContents(const fs::path& target, std::string_view bytes) {
    const FileReplacement one{target, bytes};
    return replaceFilesTogether(std::span(&one, 1));
}

Status replaceFilesTogether(std::span<const FileReplacement> files) {
    std::vector<PendingReplacement> pending;
    pending.reserve(files.size());
    for (const FileReplacement& f : files) {
        std::error_code ec;
        // The link is followed here so that the check and the later rename act on the final file,
        // while a failure here names the path as the caller gave it.
        const auto file = finalTarget(f.target, ec);
        if (!file) {
            return replacementFailure(f.target, fileErrorCause(ec.value()));
        }
        Result<PendingReplacement> checked = PendingReplacement::check(f.target, *file);
        if (!checked) {
            return checked.failure();
        }
        pending.push_back(std::move(checked.value()));
    }
    if (Status written = prepareAll(pending, files); !written) {
        return written.failure();
    }
    for (PendingReplacement& replacement : pending) {
        if (Status renamed = replacement.putInPlace(); !renamed) {
            return renamed;
        }
    }
    // Folders are flushed only after every rename succeeded.
    for (const PendingReplacement& replacement : pending) {
        replacement.flushFolder();
    }
    return Status::success();
}

Result<NewFiles> writeNewFilesTogether(std::span<const FileReplacement> files) {
    std::vector<PendingReplacement> pending;
    pending.reserve(files.size());
    for (const FileReplacement& f : files) {
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link counts as taken; a lookup error
        // other than a missing path is a failure instead.
        if (fs::symlink_status(f.target, ec).type() != fs::file_type::not_found) {
            if (ec && ec != std::errc::no_such_file_or_directory) {
                return replacementFailure(f.target, fileErrorCause(ec.value()));
            }
            return NewFiles::Taken;
        }
        // Nothing stands at the name, so the name itself is the final target.
        Result<PendingReplacement> checked = PendingReplacement::check(f.target, f.target);
        if (!checked) {
            return checked.failure();
        }
        pending.push_back(std::move(checked.value()));
    }
    if (Status written = prepareAll(pending, files); !written) {
        return written.failure();
    }
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const Result<bool> claimed = pending[i].claimName();
        // A failure and a name taken meanwhile both undo the names placed so far; only the
        // returned result differs.
        if (!claimed || !claimed.value()) {
            // The names this call took go again: they were free, so what stands there is ours.
            for (std::size_t placed = 0; placed < i; ++placed) {
                std::error_code ignored;
                fs::remove(files[placed].target, ignored);
            }
            if (!claimed) {
                return claimed.failure();
            }
            return NewFiles::Taken;
        }
    }
    for (const PendingReplacement& replacement : pending) {
        replacement.flushFolder();
    }
    return NewFiles::Written;
}

void removeStaleTemporaryFiles(const fs::path& target, fs::file_time_type::duration minimumAge) {
    std::error_code ec;
    const auto file = finalTarget(target, ec);
    if (!file) {
        return;
    }
    const auto now = fs::file_time_type::clock::now();
    // A bare file name has an empty parent, which means the current folder.
    const fs::path folder = file->parent_path().empty() ? fs::path(".") : file->parent_path();
    // The sweep stops at the first error from opening or advancing the directory.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Compared in the platform's own characters: a name need not fit a narrow code page.
        if (!isTemporaryName(it->path().filename().native())) {
            continue;
        }
        std::error_code entryError;
        // is_regular_file follows links, so the separate is_symlink check keeps links to regular
        // files out.
        if (!it->is_regular_file(entryError) || it->is_symlink(entryError)) {
            continue;
        }
        const auto written = it->last_write_time(entryError);
        // An entry is skipped when its age cannot be read; otherwise one that is old enough and
        // not in use is removed, and any error from the removal is ignored.
        if (!entryError && now - written >= minimumAge && !temporaryInUse(it->path())) {
            fs::remove(it->path(), entryError);
        }
    }
}

} // namespace quelm
