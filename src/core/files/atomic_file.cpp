#include "core/files/atomic_file.h"

#include "core/common/file_error_text.h"

#include <cerrno>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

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
// Temporary names are ".quelm-" and random letters and ".tmp": hidden, short whatever the
// target's length (23 characters), and never colliding in practice; creation is exclusive
// anyway.
constexpr const char* kTemporaryPrefix = ".quelm-";
constexpr const char* kTemporarySuffix = ".tmp";
constexpr char kTemporaryLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kTemporaryNameLetters = 12;
constexpr int kCreateAttempts = 16;

std::string quoted(const fs::path& path) {
    return "\"" + pathText(path) + "\"";
}

Status failure(const fs::path& target, const std::string& cause) {
    return Status::failure("Could not save " + quoted(target) + ": " + cause + ".");
}

// The file a write to `path` ends in: links followed, relative ones against their own folder.
std::optional<fs::path> finalTarget(fs::path path, std::error_code& ec) {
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
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return std::nullopt;
}

std::string randomLetters() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kTemporaryLetters) - 2);
    std::string letters;
    for (int i = 0; i < kTemporaryNameLetters; ++i) {
        letters += kTemporaryLetters[pick(generator)];
    }
    return letters;
}

fs::path temporaryNameBeside(const fs::path& file) {
    return file.parent_path() / (kTemporaryPrefix + randomLetters() + kTemporarySuffix);
}

// Whether a file name (in the platform's own characters) has the temporary-name pattern.
bool isTemporaryName(const fs::path::string_type& name) {
    const fs::path::string_type prefix = fs::path(kTemporaryPrefix).native();
    const fs::path::string_type suffix = fs::path(kTemporarySuffix).native();
    if (name.size() != prefix.size() + kTemporaryNameLetters + suffix.size() ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < prefix.size() + kTemporaryNameLetters; ++i) {
        const auto c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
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
    return ::access(file.c_str(), W_OK) != 0 && errno == EACCES;
#else
    return false;
#endif
}

#ifndef _WIN32

using ExistingFile = struct stat;

// One file to replace: as the caller named it (for messages), where the write ends up,
// and what stands there now.
struct Target {
    fs::path shown;
    fs::path file;
    std::optional<ExistingFile> old;
};

// Refuses what may not be replaced, and keeps what the new file must inherit. A name
// longer than the system allows is refused here too, before anything is written.
Status inspect(Target& target) {
    ExistingFile old{};
    if (::stat(target.file.c_str(), &old) != 0) {
        return errno == ENOENT ? Status::success() : failure(target.shown, fileErrorCause(errno));
    }
    if (!S_ISREG(old.st_mode)) {
        return failure(target.shown, "it is not a regular file");
    }
    if (isReadOnly(target.file, static_cast<fs::perms>(old.st_mode & 07777))) {
        return failure(target.shown, "the file is read-only");
    }
    target.old = old;
    return Status::success();
}

// The new contents of one target in a temporary file beside it, removed unless renamed.
class TemporaryFile {
public:
    explicit TemporaryFile(const Target& target) : target_(target) {}
    ~TemporaryFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Exclusive creation: never opens something that already exists, nor follows a link.
    Status create() {
        int error = EEXIST;
        for (int attempt = 0; attempt < kCreateAttempts && error == EEXIST; ++attempt) {
            const fs::path candidate = temporaryNameBeside(target_.file);
            const int fd = ::open(candidate.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd >= 0) {
                fd_ = fd;
                path_ = candidate;
                return Status::success();
            }
            error = errno;
        }
        if (error == EACCES || error == EPERM) {
            return failure(target_.shown,
                           "its folder " + quoted(target_.file.parent_path()) + " is not writable");
        }
        return failed(error);
    }

    Status write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return failed(errno);
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return Status::success();
    }

    // Gives the new file the old one's mode, and its owner where this user may.
    Status keepModeOf(const ExistingFile& old) {
        if (::fchmod(fd_, old.st_mode & 07777) != 0) {
            return failed(errno);
        }
        struct stat now {};
        if (::fstat(fd_, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
            // Only a privileged user may give a file away; a plain user keeps it as their own.
            if (::fchown(fd_, old.st_uid, old.st_gid) != 0) {
                errno = 0;
            }
        }
        return Status::success();
    }

    Status flushAndClose() {
        if (::fsync(fd_) != 0) {
            return failed(errno);
        }
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            return failed(errno);
        }
        return Status::success();
    }

    Status renameOntoTarget() {
        if (::rename(path_.c_str(), target_.file.c_str()) != 0) {
            return failed(errno);
        }
        path_.clear();
        return Status::success();
    }

private:
    Status failed(int error) const { return failure(target_.shown, fileErrorCause(error)); }

    const Target& target_;
    int fd_ = -1;
    fs::path path_;
};

void flushFolderOf(const fs::path& file) {
    const fs::path folder = file.parent_path();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // best effort: the rename is already visible
        ::close(fd);
    }
}

#else // _WIN32

using ExistingFile = fs::perms;

struct Target {
    fs::path shown;
    fs::path file;
    std::optional<ExistingFile> old;
};

Status inspect(Target& target) {
    std::error_code ec;
    const auto st = fs::status(target.file, ec);
    if (!fs::exists(st)) {
        return Status::success();
    }
    if (!fs::is_regular_file(st)) {
        return failure(target.shown, "it is not a regular file");
    }
    if (isReadOnly(target.file, st.permissions())) {
        return failure(target.shown, "the file is read-only");
    }
    target.old = st.permissions();
    return Status::success();
}

class TemporaryFile {
public:
    explicit TemporaryFile(const Target& target) : target_(target) {}
    ~TemporaryFile() {
        if (out_ != nullptr) {
            std::fclose(out_);
        }
        if (!path_.empty()) {
            std::error_code ignored;
            fs::remove(path_, ignored);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    Status create() {
        int error = EEXIST;
        for (int attempt = 0; attempt < kCreateAttempts && error == EEXIST; ++attempt) {
            const fs::path candidate = temporaryNameBeside(target_.file);
            // "x": exclusive creation, failing when the name exists.
            out_ = ::_wfopen(candidate.c_str(), L"wbx");
            if (out_ != nullptr) {
                path_ = candidate;
                return Status::success();
            }
            error = errno;
        }
        if (error == EACCES || error == EPERM) {
            return failure(target_.shown,
                           "its folder " + quoted(target_.file.parent_path()) + " is not writable");
        }
        return failed(error);
    }

    Status write(std::string_view bytes) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) {
            return failed(errno);
        }
        return Status::success();
    }

    Status keepModeOf(const ExistingFile& old) {
        std::error_code ec;
        fs::permissions(path_, old, ec);
        return Status::success(); // the attributes are best effort, as for a new file
    }

    Status flushAndClose() {
        int error = 0;
        if (std::fflush(out_) != 0 || ::_commit(::_fileno(out_)) != 0) {
            error = errno;
        }
        std::FILE* out = out_;
        out_ = nullptr;
        if (std::fclose(out) != 0 && error == 0) {
            error = errno;
        }
        return error == 0 ? Status::success() : failed(error);
    }

    Status renameOntoTarget() {
        std::error_code ec;
        fs::rename(path_, target_.file, ec);
        if (ec) {
            return failure(target_.shown, "it could not be replaced (" + ec.message() + ")");
        }
        path_.clear();
        return Status::success();
    }

private:
    Status failed(int error) const {
        return failure(target_.shown, fileErrorCause(error == 0 ? EIO : error));
    }

    const Target& target_;
    std::FILE* out_ = nullptr;
    fs::path path_;
};

void flushFolderOf(const fs::path&) {} // the system commits the rename itself

#endif

// Writes one temporary file whole, ready to be renamed.
Status prepare(TemporaryFile& temp, const Target& target, std::string_view bytes) {
    if (Status s = temp.create(); !s) {
        return s;
    }
    if (Status s = temp.write(bytes); !s) {
        return s;
    }
    if (target.old) {
        if (Status s = temp.keepModeOf(*target.old); !s) {
            return s;
        }
    }
    return temp.flushAndClose();
}

} // namespace

Status replaceFileContents(const fs::path& target, std::string_view bytes) {
    const FileReplacement one{target, bytes};
    return replaceFilesTogether(std::span(&one, 1));
}

Status replaceFilesTogether(std::span<const FileReplacement> files) {
    std::vector<Target> targets;
    targets.reserve(files.size());
    for (const FileReplacement& f : files) {
        std::error_code ec;
        const auto file = finalTarget(f.target, ec);
        if (!file) {
            return failure(f.target, fileErrorCause(ec.value()));
        }
        Target& target = targets.emplace_back(Target{f.target, *file, std::nullopt});
        if (Status checked = inspect(target); !checked) {
            return checked;
        }
    }
    // Every new file complete on disk before any target changes; leaving the scope on a
    // failure removes the temporary files written so far.
    std::vector<std::unique_ptr<TemporaryFile>> temps;
    temps.reserve(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto& temp = temps.emplace_back(std::make_unique<TemporaryFile>(targets[i]));
        if (Status written = prepare(*temp, targets[i], files[i].bytes); !written) {
            return written;
        }
    }
    for (const auto& temp : temps) {
        if (Status renamed = temp->renameOntoTarget(); !renamed) {
            return renamed;
        }
    }
    for (const Target& target : targets) {
        flushFolderOf(target.file);
    }
    return Status::success();
}

void removeStaleTemporaryFiles(const fs::path& target, fs::file_time_type::duration minimumAge) {
    std::error_code ec;
    const auto file = finalTarget(target, ec);
    if (!file) {
        return;
    }
    const auto now = fs::file_time_type::clock::now();
    const fs::path folder = file->parent_path().empty() ? fs::path(".") : file->parent_path();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Compared in the platform's own characters: a name need not fit a narrow code page.
        if (!isTemporaryName(it->path().filename().native())) {
            continue;
        }
        std::error_code entryError;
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
