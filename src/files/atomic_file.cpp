/*
 * Replaces a file's contents so that the rename is the only step that changes the target. The
 * target is first resolved through its links. On POSIX and on Windows, the bytes then go to an
 * exclusively created temporary file beside it, which is flushed, given the old mode, and renamed
 * over the resolved file. A separate sweep deletes old temporaries that match the same name
 * pattern and length. On POSIX, a TemporaryFile object owns the open descriptor and the temporary
 * name, so any early return closes and removes it.
 */
#include "files/atomic_file.h"

#include "common/file_error_text.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <cstdio>
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quelm {

namespace fs = std::filesystem;

namespace {

// Links are followed at most this deep, as the system does, so a loop ends.
constexpr int kMaxLinkDepth = 40;
// Random letters in a temporary name; with the pattern below, names never collide in practice
// and creation is exclusive anyway.
constexpr int kTemporaryNameLetters = 12;
// After this many name collisions in a row, creation gives up with EEXIST.
constexpr int kCreateAttempts = 16;
constexpr const char* kTemporaryInfix = ".tmp-";

std::string quoted(const fs::path& path) {
    return "\"" + pathText(path) + "\"";
}

// Every failure names the path the caller gave, even when a link resolved it to another file.
Status failure(const fs::path& target, const std::string& cause) {
    return Status::failure("Could not save " + quoted(target) + ": " + cause + ".");
}

// The file a write to `path` ends in: links followed, relative ones against their own folder.
std::optional<fs::path> finalTarget(fs::path path, std::error_code& ec) {
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        const auto st = fs::symlink_status(path, ec);
        // A missing final target is not an error: it is the name a new file will get.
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
        // A relative link is resolved against the folder holding the link: /a/b pointing to ../c
        // becomes /a/../c.
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    // Reached only after kMaxLinkDepth links in a row, as in a loop of links.
    ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return std::nullopt;
}

std::string randomLetters() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Each thread seeds its own generator once from random_device, so threads never share
    // generator state.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    // The upper bound leaves out the array's closing NUL, so each pick is one of the 36 letters
    // and digits.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kLetters) - 2);
    std::string letters;
    for (int i = 0; i < kTemporaryNameLetters; ++i) {
        letters += kLetters[pick(generator)];
    }
    return letters;
}

fs::path temporaryNameFor(const fs::path& file) {
    fs::path name = file;
    name += kTemporaryInfix;
    name += randomLetters();
    return name;
}

// True when the file may not be written: no write permission bit at all, or (on POSIX)
// none that applies to this user.
bool isReadOnly([[maybe_unused]] const fs::path& file, fs::perms perms) {
    constexpr auto anyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((perms & anyWrite) == fs::perms::none) {
        return true;
    }
#ifndef _WIN32
    // Only EACCES counts as read-only. Any other failure of access, for example a missing file,
    // lets the save go on.
    return ::access(file.c_str(), W_OK) != 0 && errno == EACCES;
#else
    return false;
#endif
}

#ifndef _WIN32

// An open temporary file, closed and removed unless kept.
class TemporaryFile {
public:
    // The temporary file is removed unless renameOnto succeeded and cleared path_. Every early
    // return in replaceResolved therefore leaves no temporary behind.
    ~TemporaryFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }

    // Exclusive creation: never opens something that already exists, nor follows a link.
    int create(const fs::path& beside) {
        // Only a name collision (EEXIST) tries a fresh name. Any other error is returned at once.
        for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
            const fs::path candidate = temporaryNameFor(beside);
            // The mode 0666 is reduced by the umask. This is the mode a new file keeps, because
            // copyModeAndOwner runs only when a file existed.
            const int fd = ::open(candidate.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd >= 0) {
                fd_ = fd;
                path_ = candidate;
                return 0;
            }
            if (errno != EEXIST) {
                return errno;
            }
        }
        return EEXIST;
    }

    int write(std::string_view bytes) {
        while (!bytes.empty()) {
            // write may store fewer bytes than asked for, so the loop goes on from where it
            // stopped. An interrupted call (EINTR) is simply repeated.
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return errno;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return 0;
    }

    // Gives the new file the old one's mode, and its owner where this user may.
    int copyModeAndOwner(const struct stat& old) {
        // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits
        // from st_mode.
        if (::fchmod(fd_, old.st_mode & 07777) != 0) {
            return errno;
        }
        struct stat now {};
        if (::fstat(fd_, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
            // Only a privileged user may give a file away; a plain user keeps it as their own.
            if (::fchown(fd_, old.st_uid, old.st_gid) != 0) {
                // A refused chown is not a failure. The file then belongs to the current user, and
                // errno is cleared so no stale code is reported.
                errno = 0;
            }
        }
        return 0;
    }

    int flushAndClose() {
        // The data must reach the disk before the rename. Otherwise a crash could leave the new
        // name pointing at an empty or partial file.
        if (::fsync(fd_) != 0) {
            return errno;
        }
        const int fd = fd_;
        // fd_ is reset before close, so the destructor never closes the descriptor a second time,
        // even if close fails.
        fd_ = -1;
        if (::close(fd) != 0) {
            return errno;
        }
        return 0;
    }

    int renameOnto(const fs::path& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) {
            return errno;
        }
        // Once renamed, the temporary name no longer exists, so it is cleared to keep the
        // destructor from unlinking it.
        path_.clear();
        return 0;
    }

private:
    int fd_ = -1;
    fs::path path_;
};

void flushFolder(const fs::path& folder) {
    // A target with no folder part lives in the current directory, which is then opened as ".".
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // best effort: the rename is already visible
        ::close(fd);
    }
}

Status replaceResolved(const fs::path& shown, const fs::path& file, std::string_view bytes) {
    struct stat old {};
    const bool exists = ::stat(file.c_str(), &old) == 0;
    // Only "does not exist" lets a save go on without an old file. Any other stat error stops it
    // before anything is created.
    if (!exists && errno != ENOENT) {
        return failure(shown, fileErrorCause(errno));
    }
    if (exists) {
        if (!S_ISREG(old.st_mode)) {
            return failure(shown, "it is not a regular file");
        }
        if (isReadOnly(file, static_cast<fs::perms>(old.st_mode & 07777))) {
            return failure(shown, "the file is read-only");
        }
    }

    // The order is create, write, copy mode, flush and close, then rename. A failure at any step
    // returns before the rename and leaves the target unchanged.
    TemporaryFile temp;
    if (const int e = temp.create(file)) {
        if (e == EACCES || e == EPERM) {
            return failure(shown, "its folder " + quoted(file.parent_path()) + " is not writable");
        }
        return failure(shown, fileErrorCause(e));
    }
    if (const int e = temp.write(bytes)) {
        return failure(shown, fileErrorCause(e));
    }
    if (exists) {
        if (const int e = temp.copyModeAndOwner(old)) {
            return failure(shown, fileErrorCause(e));
        }
    }
    if (const int e = temp.flushAndClose()) {
        return failure(shown, fileErrorCause(e));
    }
    if (const int e = temp.renameOnto(file)) {
        return failure(shown, fileErrorCause(e));
    }
    flushFolder(file.parent_path());
    return Status::success();
}

#else // _WIN32

Status replaceResolved(const fs::path& shown, const fs::path& file, std::string_view bytes) {
    std::error_code ec;
    const auto st = fs::status(file, ec);
    const bool exists = fs::exists(st);
    if (exists) {
        if (!fs::is_regular_file(st)) {
            return failure(shown, "it is not a regular file");
        }
        if (isReadOnly(file, st.permissions())) {
            return failure(shown, "the file is read-only");
        }
    }

    fs::path temp;
    std::FILE* out = nullptr;
    // The loop ends on success, on any error other than EEXIST, or after kCreateAttempts
    // collisions. Any of these leaves errno for the report below.
    for (int attempt = 0; attempt < kCreateAttempts && out == nullptr; ++attempt) {
        temp = temporaryNameFor(file);
        // "x": exclusive creation, failing when the name exists.
        out = ::_wfopen(temp.c_str(), L"wbx");
        if (out == nullptr && errno != EEXIST) {
            break;
        }
    }
    if (out == nullptr) {
        const int e = errno;
        if (e == EACCES || e == EPERM) {
            return failure(shown, "its folder " + quoted(file.parent_path()) + " is not writable");
        }
        return failure(shown, fileErrorCause(e));
    }
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), out);
    // A short fwrite counts as a failure with the errno it left.
    int e = written == bytes.size() ? 0 : errno;
    // fflush empties the C library's buffer into the file, and _commit makes the system write it
    // to disk, before the rename.
    if (e == 0 && (std::fflush(out) != 0 || ::_commit(::_fileno(out)) != 0)) {
        e = errno;
    }
    // fclose runs even after a failure, but its error is kept only when nothing failed earlier.
    if (std::fclose(out) != 0 && e == 0) {
        e = errno;
    }
    if (e == 0 && exists) {
        // A failure to copy the permissions is not reported; the save goes on with the new file's
        // own permissions.
        fs::permissions(temp, st.permissions(), ec);
    }
    if (e == 0) {
        fs::rename(temp, file, ec);
        if (!ec) {
            return Status::success();
        }
        fs::remove(temp, ec);
        return failure(shown, "it could not be replaced (" + ec.message() + ")");
    }
    fs::remove(temp, ec);
    return failure(shown, fileErrorCause(e == 0 ? EIO : e));
}

#endif

} // namespace

// The link is resolved first, so a symbolic link keeps pointing at the file whose contents change.
Status replaceFileContents(const fs::path& target, std::string_view bytes) {
    std::error_code ec;
    const auto file = finalTarget(target, ec);
    if (!file) {
        return failure(target, fileErrorCause(ec.value()));
    }
    return replaceResolved(target, *file, bytes);
}

void removeStaleTemporaryFiles(const fs::path& target, fs::file_time_type::duration minimumAge) {
    std::error_code ec;
    const auto file = finalTarget(target, ec);
    if (!file) {
        return;
    }
    // Compared in the platform's own characters: a name need not fit a narrow code page.
    const auto prefix = file->filename().native() + fs::path(kTemporaryInfix).native();
    const auto now = fs::file_time_type::clock::now();
    const fs::path folder = file->parent_path().empty() ? fs::path(".") : file->parent_path();
    // The loop ends at the first error from opening or advancing the directory. Entries not yet
    // reached are left alone.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto name = it->path().filename().native();
        // The name must be exactly the prefix plus kTemporaryNameLetters characters. For example,
        // "log.csv.tmp-" followed by 12 letters matches, and "log.csv.tmp-old" does not.
        if (name.size() != prefix.size() + kTemporaryNameLetters || name.rfind(prefix, 0) != 0) {
            continue;
        }
        std::error_code entryError;
        // is_regular_file follows links, so the is_symlink check is what keeps a link to a regular
        // file from being deleted.
        if (!it->is_regular_file(entryError) || it->is_symlink(entryError)) {
            continue;
        }
        const auto written = it->last_write_time(entryError);
        if (!entryError && now - written >= minimumAge) {
            fs::remove(it->path(), entryError);
        }
    }
}

} // namespace quelm
