/*
 * Builds the failed FileRead results: each sets a kind and a reason, refusedRead also keeps the
 * error number and tooLargeRead the size.
 */
#include "core/storage/regular_file_read.h"

#include <cerrno>
#include <system_error>

namespace quelm {

namespace {

// ENOENT gives NotFound, both EACCES and EPERM give AccessDenied, and any other number, EISDIR for
// one, gives Other.
FailureKind kindOfError(int error) {
    switch (error) {
    case ENOENT:
        return FailureKind::NotFound;
    case EACCES:
    case EPERM:
        return FailureKind::AccessDenied;
    default:
        return FailureKind::Other;
    }
}

} // namespace

FileRead refusedRead(int error) {
    FileRead read;
    read.status = Status::failure(kindOfError(error), std::generic_category().message(error));
    read.error = error;
    return read;
}

FileRead notRegularRead() {
    FileRead read;
    read.status = Status::failure(FailureKind::NotRegularFile, "it is not a regular file");
    return read;
}

FileRead tooLargeRead(std::uintmax_t size) {
    FileRead read;
    read.status =
        Status::failure(FailureKind::TooLarge, "it holds " + std::to_string(size) + " bytes");
    read.size = size;
    return read;
}

} // namespace quelm
