#include "core/app/window_place.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelm {
namespace {

TEST(WindowPlace, ReadsItsTextAndRefusesDamagedOnes) {
    const WindowPlace place{{-40, 30, 1200, 800}, true};
    EXPECT_EQ(windowPlaceText(place), "-40 30 1200 800 1");
    EXPECT_EQ(parseWindowPlace(windowPlaceText(place)), place);
    EXPECT_EQ(parseWindowPlace("  5 6 300 200 0 "), (WindowPlace{{5, 6, 300, 200}, false}));

    for (const char* damaged :
         {"", "40 30 1200 800", "40 30 1200 800 0 7", "40 30 five 800 0", "40 30 1200 800 2",
          "40 30 1200.5 800 0", "40 30 0x400 800 0", "40 30 -1200 800 0", "40 30 1200 99 0",
          "40 30 100001 800 0", "40 99999999999999999999 1200 800 0", "2000000 30 1200 800 0",
          "40;30;1200;800;0"}) {
        EXPECT_EQ(parseWindowPlace(damaged), std::nullopt) << damaged;
    }
}

TEST(WindowPlace, StartsWhereItWasLeftOnlyWhenThatIsOnAScreen) {
    const std::vector<ScreenRect> screens{{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};
    const WindowPlace byDefault{{0, 0, 1920, 1050}, true};
    const struct {
        const char* stored;
        bool kept;
    } cases[] = {
        {"100 80 800 600 0", true},
        {"2000 100 800 600 1", true},   // on the second screen
        {"-700 100 800 600 0", true},   // its right part on the first screen
        {"3100 100 800 600 0", true},   // 100 pixels of it on the second screen
        {"3101 100 800 600 0", false},  // too little of it
        {"100 -20 800 600 0", false},   // its top, where it is dragged, above every screen
        {"100 1000 800 600 0", true},   // 50 pixels of it above the first screen's bottom
        {"100 1001 800 600 0", false},  // less
        {"5000 5000 800 600 0", false}, // off every screen
        {"100 80 eight 600 0", false},  // damaged
        {"", false},                    // none kept
    };
    for (const auto& c : cases) {
        const WindowPlace start = startWindowPlace(c.stored, screens, byDefault);
        EXPECT_EQ(start == byDefault, !c.kept) << c.stored;
        if (c.kept) {
            EXPECT_EQ(windowPlaceText(start), c.stored);
        }
    }
    EXPECT_EQ(startWindowPlace("100 80 800 600 0", {}, byDefault), byDefault) << "no screen";
}

TEST(WindowPlace, OnlyAPlaceTheUserChangedIsKept) {
    const WindowPlace started{{0, 0, 1920, 1050}, true};
    EXPECT_EQ(placeToKeep(started, started), std::nullopt);
    const WindowPlace moved{{0, 0, 1920, 1050}, false};
    EXPECT_EQ(placeToKeep(started, moved), moved);
    const WindowPlace sized{{10, 0, 1000, 700}, true};
    EXPECT_EQ(placeToKeep(started, sized), sized);
}

} // namespace
} // namespace quelm
