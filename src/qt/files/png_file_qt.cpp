/*
 * Encodes the image into an in-memory buffer and hands the bytes to replaceFileContents, so an
 * encoding failure is reported before the file on disk is touched.
 */
#include "qt/files/png_file_qt.h"

#include "core/common/file_error_text.h"
#include "core/storage/atomic_file.h"

#include <QBuffer>

#include <string_view>

namespace quelm {

Status savePngFile(const QImage& image, const std::filesystem::path& path) {
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    if (!image.save(&png, "PNG")) {
        return Status::failure("Could not save \"" + pathText(path) +
                               "\": the picture could not be encoded as PNG.");
    }
    // The replacement's status, success or a write failure, is returned unchanged.
    return replaceFileContents(path, std::string_view(png.data().constData(),
                                                      static_cast<std::size_t>(png.data().size())));
}

} // namespace quelm
