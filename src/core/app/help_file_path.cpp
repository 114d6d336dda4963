/*
 * Builds the path of the user guide from the program's path by replacing its last path component.
 */
#include "core/app/help_file_path.h"

namespace quelm {
namespace {

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

} // namespace

std::string helpFilePath(std::string_view programPath) {
    const auto cut = programPath.find_last_of("/\\");
    if (cut == std::string_view::npos) {
        return std::string(kHelpFileName);
    }
    std::string path(programPath.substr(0, cut));
    // An empty prefix keeps the root separator: "/prog" cuts at 0 and gives "/Quelm.html".
    if (path.empty() || !isSeparator(path.back())) {
        path += programPath[cut];
    }
    path += kHelpFileName;
    return path;
}

} // namespace quelm
