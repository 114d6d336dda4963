/*
 * Checks the order in which fallbackSavePlaces lists folders to save into: the preferred folder,
 * then the state and data folders each with quelm appended, then home, then the temporary folder.
 * A state or data folder that is unset or relative falls back to .local/state or .local/share
 * under home. A relative temporary folder is dropped, and without a home only the named absolute
 * folders remain. An empty preferred folder is left out, and a folder named twice in different
 * spellings appears once.
 */
#include "core/saving/fallback_save_places.h"

#include <gtest/gtest.h>

namespace quelm {
namespace {

using Paths = std::vector<std::filesystem::path>;

// An absolute folder on this system: a POSIX path, on Windows on drive C:.
std::filesystem::path at(const char* posixPath) {
#ifdef _WIN32
    // += appends the text as it is, so /home/u becomes C:/home/u.
    return std::filesystem::path("C:") += posixPath;
#else
    return posixPath;
#endif
}

TEST(FallbackSavePlaces, TheUsualFolderFirstThenTheUsersOwnFolders) {
    struct Case {
        const char* what;
        std::filesystem::path preferred;
        UserFolders user;
        Paths expected;
    };
    // In the fifth case /home/u/ and /home/u both give /home/u, /home/u/x/.. gives /home/u/quelm,
    // and the temporary folder repeats home, leaving three places.
    const Case cases[] = {
        {"every folder named",
         at("/home/u/Documents/Quelm"),
         {.home = at("/home/u"),
          .dataHome = at("/data"),
          .stateHome = at("/state"),
          .temp = at("/tmp")},
         {at("/home/u/Documents/Quelm"), at("/state/quelm"), at("/data/quelm"), at("/home/u"),
          at("/tmp")}},
        {"state and data folders unset: their defaults under home",
         at("/home/u/Documents/Quelm"),
         {.home = at("/home/u"), .dataHome = {}, .stateHome = {}, .temp = at("/tmp")},
         {at("/home/u/Documents/Quelm"), at("/home/u/.local/state/quelm"),
          at("/home/u/.local/share/quelm"), at("/home/u"), at("/tmp")}},
        {"relative folders from the environment count as unset",
         at("/home/u/Documents/Quelm"),
         {.home = at("/home/u"), .dataHome = "data", .stateHome = "./state", .temp = "tmp"},
         {at("/home/u/Documents/Quelm"), at("/home/u/.local/state/quelm"),
          at("/home/u/.local/share/quelm"), at("/home/u")}},
        {"no home: only what is named",
         at("/srv/Quelm"),
         {.home = {}, .dataHome = {}, .stateHome = {}, .temp = at("/tmp")},
         {at("/srv/Quelm"), at("/tmp")}},
        {"one folder, spelt differently, is tried once",
         at("/home/u/"),
         {.home = at("/home/u"),
          .dataHome = at("/home/u/x/.."),
          .stateHome = at("/home/u/.local/state/"),
          .temp = at("/home/u")},
         {at("/home/u"), at("/home/u/.local/state/quelm"), at("/home/u/quelm")}},
        {"no usual folder",
         "",
         {.home = at("/home/u"),
          .dataHome = at("/data"),
          .stateHome = at("/state"),
          .temp = at("/tmp")},
         {at("/state/quelm"), at("/data/quelm"), at("/home/u"), at("/tmp")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fallbackSavePlaces(c.preferred, c.user), c.expected) << c.what;
    }
}

} // namespace
} // namespace quelm
