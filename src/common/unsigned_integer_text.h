#pragma once
// Reading an unsigned integer that the user typed into an edit box.

#include <optional>
#include <string_view>

namespace quelm {

// The number when the text is one unsigned decimal integer, optionally with
// spaces or tabs around it; empty for anything else (no digits, a sign,
// letters after the digits, or a value beyond 32 bits).
std::optional<unsigned> parseUnsignedInteger(std::string_view text);

} // namespace quelm
