/*
 * Reads and writes the main window's place as five whole numbers, and decides where the window
 * starts and what the close keeps. startWindowPlace parses the stored text, takes it only when
 * placeOnScreens finds it on a screen, and otherwise falls back to the default. placeToKeep
 * compares the place at close with the one the window started in.
 */
#include "core/app/window_place.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace quelm {

namespace {

constexpr int kPlaceFieldCount = 5;

bool coordinateKept(long long value) {
    return value >= -kFarthestCoordinate && value <= kFarthestCoordinate;
}

bool sideKept(long long value, int smallest) {
    return value >= smallest && value <= kLargestKeptSide;
}

// Whole numbers separated by blanks, nothing else.
std::optional<std::vector<long long>> wholeNumbers(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<long long> numbers;
    std::string word;
    while (in >> word) {
        std::size_t used = 0;
        long long value = 0;
        try {
            // std::stoll throws on a word without leading digits and on a value beyond long long,
            // and either makes the whole text damaged. A word with trailing characters, such as
            // "12px" or "0x10", stops early and fails the next check.
            value = std::stoll(word, &used);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        if (used != word.size()) {
            return std::nullopt;
        }
        numbers.push_back(value);
    }
    return numbers;
}

} // namespace

std::optional<WindowPlace> parseWindowPlace(std::string_view text) {
    const auto numbers = wholeNumbers(text);
    // Empty text gives no numbers and fails here, as do four or six numbers.
    if (!numbers || numbers->size() != kPlaceFieldCount) {
        return std::nullopt;
    }
    const auto& n = *numbers;
    if (!coordinateKept(n[0]) || !coordinateKept(n[1]) || !sideKept(n[2], kSmallestKeptWidth) ||
        !sideKept(n[3], kSmallestKeptHeight) || (n[4] != 0 && n[4] != 1)) {
        return std::nullopt;
    }
    // The range checks above keep every value within int, so these casts cannot overflow.
    return WindowPlace{{static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]),
                        static_cast<int>(n[3])},
                       n[4] == 1};
}

std::string windowPlaceText(const WindowPlace& place) {
    const ScreenRect& r = place.normal;
    return std::to_string(r.x) + ' ' + std::to_string(r.y) + ' ' + std::to_string(r.width) + ' ' +
           std::to_string(r.height) + ' ' + (place.maximised ? '1' : '0');
}

bool placeOnScreens(const WindowPlace& place, std::span<const ScreenRect> screens) {
    const ScreenRect& w = place.normal;
    return std::any_of(screens.begin(), screens.end(), [&w](const ScreenRect& s) {
        // The sums are taken in long long so that x plus width cannot overflow int. Example: a
        // window at 40 30 1200 800 on a screen at 0 0 1920 1080 overlaps it by 1200 pixels across
        // and 800 down from its top.
        const long long left = std::max(w.x, s.x);
        const long long right =
            std::min(static_cast<long long>(w.x) + w.width, static_cast<long long>(s.x) + s.width);
        const long long bottom = std::min(static_cast<long long>(w.y) + w.height,
                                          static_cast<long long>(s.y) + s.height);
        const bool topOnScreen = w.y >= s.y && w.y < static_cast<long long>(s.y) + s.height;
        return topOnScreen && right - left >= kLeastVisibleWidth &&
               bottom - w.y >= kLeastVisibleHeight;
    });
}

WindowPlace startWindowPlace(std::string_view stored, std::span<const ScreenRect> screens,
                             const WindowPlace& byDefault) {
    const std::optional<WindowPlace> place = parseWindowPlace(stored);
    return place && placeOnScreens(*place, screens) ? *place : byDefault;
}

std::optional<WindowPlace> placeToKeep(const WindowPlace& started, const WindowPlace& now) {
    if (now == started) {
        return std::nullopt;
    }
    return now;
}

} // namespace quelm
