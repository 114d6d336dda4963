#pragma once
// Golden files (expected outputs kept in tests/data) are refreshed, not
// compared, while QUELM_REFRESH_GOLDEN is set: after a deliberate change run
//     QUELM_REFRESH_GOLDEN=1 ctest -R '<the tests>'
// in the build folder, then review the new files before committing them.

#include <cstdlib>

namespace quelm::test {

inline constexpr const char* kRefreshGoldenVariable = "QUELM_REFRESH_GOLDEN";

inline bool refreshingGoldenFiles() {
    return std::getenv(kRefreshGoldenVariable) != nullptr;
}

} // namespace quelm::test
