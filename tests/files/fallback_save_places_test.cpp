#include "core/files/fallback_save_places.h"

#include <gtest/gtest.h>

namespace quelm {
namespace {

using Paths = std::vector<std::filesystem::path>;

TEST(FallbackSavePlaces, TheUsualFolderFirstThenTheUsersOwnFolders) {
    struct Case {
        const char* what;
        std::filesystem::path preferred;
        UserFolders user;
        Paths expected;
    };
    const Case cases[] = {
        {"every folder named",
         "/home/u/Documents/Quelm",
         {.home = "/home/u", .dataHome = "/data", .stateHome = "/state", .temp = "/tmp"},
         {"/home/u/Documents/Quelm", "/state/quelm", "/data/quelm", "/home/u", "/tmp"}},
        {"state and data folders unset: their defaults under home",
         "/home/u/Documents/Quelm",
         {.home = "/home/u", .dataHome = {}, .stateHome = {}, .temp = "/tmp"},
         {"/home/u/Documents/Quelm", "/home/u/.local/state/quelm", "/home/u/.local/share/quelm",
          "/home/u", "/tmp"}},
        {"relative folders from the environment count as unset",
         "/home/u/Documents/Quelm",
         {.home = "/home/u", .dataHome = "data", .stateHome = "./state", .temp = "tmp"},
         {"/home/u/Documents/Quelm", "/home/u/.local/state/quelm", "/home/u/.local/share/quelm",
          "/home/u"}},
        {"no home: only what is named",
         "/srv/Quelm",
         {.home = {}, .dataHome = {}, .stateHome = {}, .temp = "/tmp"},
         {"/srv/Quelm", "/tmp"}},
        {"one folder, spelt differently, is tried once",
         "/home/u/",
         {.home = "/home/u",
          .dataHome = "/home/u/x/..",
          .stateHome = "/home/u/.local/state/",
          .temp = "/home/u"},
         {"/home/u", "/home/u/.local/state/quelm", "/home/u/quelm"}},
        {"no usual folder",
         "",
         {.home = "/home/u", .dataHome = "/data", .stateHome = "/state", .temp = "/tmp"},
         {"/state/quelm", "/data/quelm", "/home/u", "/tmp"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fallbackSavePlaces(c.preferred, c.user), c.expected) << c.what;
    }
}

} // namespace
} // namespace quelm
