#pragma once
// Where the user guide lives: in the program's own folder.

#include <string>
#include <string_view>

namespace quelm {

// The user guide shipped beside the executable.
inline constexpr std::string_view kHelpFileName = "Quelm.html";

// Cuts the program's full path before its last separator ('/' or '\') and
// appends the guide's file name: directly when the character before that
// separator is itself a separator, else after that separator.
// "C:\app\prog.exe" gives "C:\app\Quelm.html". A path without a separator
// gives the file name alone (the current folder).
std::string helpFilePath(std::string_view programPath);

} // namespace quelm
