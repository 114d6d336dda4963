#pragma once
// Where a recording goes when nobody can be asked and the usual folder cannot
// take it: the folders the user owns, in the order they are tried. Pure: the
// caller passes in what the environment says, so every rule here is testable.

#include <filesystem>
#include <vector>

namespace quelm {

// The user's folders as the environment names them; empty when it names none.
struct UserFolders {
    std::filesystem::path home;      // HOME
    std::filesystem::path dataHome;  // XDG_DATA_HOME
    std::filesystem::path stateHome; // XDG_STATE_HOME
    std::filesystem::path temp;      // TMPDIR, or the system's temporary folder
};

// The program's own folder inside the state and data folders.
inline constexpr const char* kProgramFolderName = "quelm";

// `preferred` first (as given), then the program's folder in the state folder (default
// ~/.local/state), in the data folder (default ~/.local/share), the home
// folder and the temporary folder. A relative or empty folder from the
// environment counts as unset; a folder listed earlier is not listed again.
std::vector<std::filesystem::path> fallbackSavePlaces(const std::filesystem::path& preferred,
                                                      const UserFolders& user);

} // namespace quelm
