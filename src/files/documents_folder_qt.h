#pragma once
// The user's documents folder, where the settings folder lives.

#include <filesystem>

namespace quelm {

std::filesystem::path documentsFolder();

} // namespace quelm
