#pragma once
// Why a case about what only POSIX systems have is skipped on Windows. The case stays
// registered there and says why, its body built only where it runs:
//     #ifdef _WIN32
//         GTEST_SKIP() << kWindowsHasNoFileModes;
//     #else
//         ...
//     #endif

namespace quelm::test {

inline constexpr const char* kWindowsHasNoFileModes =
    "POSIX file modes and an ordinary user to run as: Windows has neither";
inline constexpr const char* kWindowsHasNoFifos = "FIFOs: Windows has none";
inline constexpr const char* kWindowsHasNoFork = "fork and kill: Windows has neither";
inline constexpr const char* kWindowsHasNoFileSizeLimit =
    "a file size limit (setrlimit) and its signal: Windows has neither";
inline constexpr const char* kWindowsHasNoSymlinks =
    "symbolic links: Windows makes them only with a privilege, Wine not at all";
inline constexpr const char* kWindowsCannotMountATmpfs =
    "a small tmpfs to fill: Windows cannot mount one";
inline constexpr const char* kWindowsHasNoDevFull = "/dev/full: Windows has no such device";

} // namespace quelm::test
