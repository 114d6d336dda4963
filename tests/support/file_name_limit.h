#pragma once
// The longest file name the system takes, in its own characters.

#include <climits>
#include <cstddef>

namespace quelm::test {

#ifdef _WIN32
inline constexpr std::size_t kLongestFileName = 255; // UTF-16 units in one path component
#else
inline constexpr std::size_t kLongestFileName = NAME_MAX;
#endif

} // namespace quelm::test
