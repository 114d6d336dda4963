#pragma once
// The user's documents folder, where the settings folder lives.

#include <filesystem>

namespace quelm {

// The user's documents folder, created when the account has none yet.
std::filesystem::path documentsFolder();

} // namespace quelm
