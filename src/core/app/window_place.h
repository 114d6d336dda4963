#pragma once
// Where the main window stands. Once the user has moved or sized it, the close keeps it
// in the settings file as "x y width height maximised" (e.g. "40 30 1200 800 0"), and
// the next start puts the window back there when that is still on a screen.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quelm {

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ScreenRect&) const = default;
};

struct WindowPlace {
    ScreenRect normal; // the window's area when it is not maximised
    bool maximised = false;

    bool operator==(const WindowPlace&) const = default;
};

// Sizes outside these bounds, or coordinates beyond kFarthestCoordinate, are a damaged
// value, not a place.
inline constexpr int kSmallestKeptWidth = 100;
inline constexpr int kSmallestKeptHeight = 100;
inline constexpr int kLargestKeptSide = 100000;
inline constexpr int kFarthestCoordinate = 1000000;
// So much of a window lies on a screen, its top edge among it, for the user to see and
// drag it.
inline constexpr int kLeastVisibleWidth = 100;
inline constexpr int kLeastVisibleHeight = 50;

// The place a settings text names; nothing when the text is damaged.
std::optional<WindowPlace> parseWindowPlace(std::string_view text);
std::string windowPlaceText(const WindowPlace& place);

// Whether enough of the window lies on one of the screens' available areas.
bool placeOnScreens(const WindowPlace& place, std::span<const ScreenRect> screens);

// The place to start in: the stored text's when it reads and is on a screen, else
// `byDefault`.
WindowPlace startWindowPlace(std::string_view stored, std::span<const ScreenRect> screens,
                             const WindowPlace& byDefault);

// What the close keeps: the place the window has now when the user changed it from the
// one it started in; nothing when it stands where it started.
std::optional<WindowPlace> placeToKeep(const WindowPlace& started, const WindowPlace& now);

} // namespace quelm
