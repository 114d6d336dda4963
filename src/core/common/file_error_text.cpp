#include "core/common/file_error_text.h"

#include <cerrno>
#include <system_error>

namespace quelm {

std::string fileErrorCause(int error) {
    switch (error) {
    case ENOSPC:
        return "the disk is full";
#ifdef EDQUOT
    case EDQUOT:
        return "the disk quota is used up";
#endif
    case EACCES:
    case EPERM:
        return "permission was denied";
    case EROFS:
        return "the disk is read-only";
    case ENOENT:
    case ENOTDIR:
        return "its folder does not exist";
    case EISDIR:
        return "it is a folder";
    case EIO:
        return "the disk reported an input/output error";
    case ENAMETOOLONG:
        return "the name is too long";
    case ELOOP:
        return "its symbolic links form a loop";
    case 0:
        return "the system gave no reason";
    default:
        return std::generic_category().message(error);
    }
}

std::string pathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace quelm
