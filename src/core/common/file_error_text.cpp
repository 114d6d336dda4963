#include "core/common/file_error_text.h"

#include "core/common/file_name_text.h"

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
#ifdef _WIN32
    case EBUSY: // a sharing violation
        return "another program is using it";
    case EINVAL: // a name with characters such as : * ? or a device name
        return "Windows does not allow the name";
#endif
    case 0:
        return "the system gave no reason";
    default:
        return std::generic_category().message(error);
    }
}

std::string pathText(const std::filesystem::path& path) {
#ifdef _WIN32
    // A Windows name is UTF-16 that need not be valid; the library's conversion would throw.
    const std::wstring& native = path.native();
    return encodeUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(native.data()), native.size()));
#else
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#endif
}

} // namespace quelm
