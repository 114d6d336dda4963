#include "core/storage/regular_file_read.h"

#include "core/common/windows_error.h"

#include <algorithm>
#include <cerrno>

#include <windows.h>

namespace quelm {

namespace {

// One read asks for at most this much; a file may be larger than a DWORD counts.
constexpr DWORD kLargestRead = 1u << 30;

class HandleCloser {
public:
    explicit HandleCloser(HANDLE handle) : handle_(handle) {}
    ~HandleCloser() { ::CloseHandle(handle_); }
    HandleCloser(const HandleCloser&) = delete;
    HandleCloser& operator=(const HandleCloser&) = delete;

private:
    HANDLE handle_;
};

FileRead lastError() {
    return refusedRead(errnoOfWindowsError(::GetLastError()));
}

} // namespace

FileRead readRegularFile(const std::filesystem::path& path, std::uintmax_t largest) {
    // A folder opens too (backup semantics), to be told apart from a file that cannot be
    // opened. A device name in any folder (NUL, CON, COM1) opens the device: it is told
    // apart by its type before anything is read, so a console or a serial port never
    // keeps the reader waiting. Whoever writes or removes the file meanwhile may.
    const HANDLE handle = ::CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return lastError();
    }
    const HandleCloser closer(handle);
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        return notRegularRead();
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(handle, &info) == 0) {
        return lastError();
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return notRegularRead();
    }
    const std::uintmax_t size = (std::uintmax_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    if (size > largest) {
        return tooLargeRead(size);
    }
    FileRead read;
    read.bytes.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    // The file may shrink meanwhile: what is there is read; what grows beyond is not.
    while (got < read.bytes.size()) {
        const auto wanted =
            static_cast<DWORD>(std::min<std::size_t>(read.bytes.size() - got, kLargestRead));
        DWORD n = 0;
        if (::ReadFile(handle, read.bytes.data() + got, wanted, &n, nullptr) == 0) {
            return lastError();
        }
        if (n == 0) {
            break;
        }
        got += n;
    }
    read.bytes.resize(got);
    return read;
}

} // namespace quelm
