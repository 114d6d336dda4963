#pragma once
// The words the traverse file writes for a duct's shape and a method: one table for its
// writer and its reader.

#include "core/traverse/traverse_plan.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace quelm {

inline constexpr std::array kDuctShapeWords{
    std::pair{DuctShape::Round, "round"},
    std::pair{DuctShape::Rectangular, "rectangular"},
};

inline constexpr std::array kTraverseMethodWords{
    std::pair{TraverseMethod::LogLinear, "log-linear"},
    std::pair{TraverseMethod::LogTchebycheff, "log-tchebycheff"},
    std::pair{TraverseMethod::EqualArea, "equal-area"},
};

// The word of a value in a table that has every value.
template <class Value, std::size_t N>
const char* wordOf(const std::array<std::pair<Value, const char*>, N>& words, Value value) {
    for (const auto& [each, word] : words) {
        if (each == value) {
            return word;
        }
    }
    return words.front().second;
}

template <class Value, std::size_t N>
std::optional<Value> valueOfWord(const std::array<std::pair<Value, const char*>, N>& words,
                                 std::string_view word) {
    for (const auto& [value, each] : words) {
        if (word == each) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace quelm
