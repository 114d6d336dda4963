#include "core/saving/fallback_save_places.h"

#include <algorithm>

namespace quelm {

namespace {

namespace fs = std::filesystem;

// Where the state and data folders are when the environment does not say.
constexpr const char* kDefaultStateHome = ".local/state";
constexpr const char* kDefaultDataHome = ".local/share";

// A relative folder from the environment would land wherever the program happens to run.
bool usable(const fs::path& folder) {
    return !folder.empty() && folder.is_absolute();
}

// One spelling per folder, so the same folder is not tried twice.
fs::path normalFolder(const fs::path& folder) {
    fs::path normal = folder.lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

// The program's folder inside `base`, or inside `home`/`fallback` when `base` is unset.
fs::path programFolder(const fs::path& base, const fs::path& home, const char* fallback) {
    if (usable(base)) {
        return base / kProgramFolderName;
    }
    if (usable(home)) {
        return home / fallback / kProgramFolderName;
    }
    return {};
}

} // namespace

std::vector<fs::path> fallbackSavePlaces(const fs::path& preferred, const UserFolders& user) {
    std::vector<fs::path> places;
    if (!preferred.empty()) {
        places.push_back(normalFolder(preferred));
    }
    const fs::path fromEnvironment[] = {
        programFolder(user.stateHome, user.home, kDefaultStateHome),
        programFolder(user.dataHome, user.home, kDefaultDataHome),
        user.home,
        user.temp,
    };
    for (const fs::path& candidate : fromEnvironment) {
        if (!usable(candidate)) {
            continue;
        }
        const fs::path folder = normalFolder(candidate);
        if (std::find(places.begin(), places.end(), folder) == places.end()) {
            places.push_back(folder);
        }
    }
    return places;
}

} // namespace quelm
