#pragma once
// A picture saved as a PNG file, encoded in memory first and then put in place whole,
// so an old picture is never left cut short by a full disk.

#include "core/common/status.h"

#include <QImage>

#include <filesystem>

namespace quelm {

Status savePngFile(const QImage& image, const std::filesystem::path& path);

} // namespace quelm
