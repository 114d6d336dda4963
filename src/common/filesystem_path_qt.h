#pragma once
// Paths between Qt and the standard library. A narrow std::string is read in the ANSI code
// page on Windows, so a QString path must never cross as toStdString(): an account named
// with letters outside that page would lose its files. These convert losslessly: through
// UTF-16 on Windows, through Qt's own file name encoding elsewhere.

#include <QFile>
#include <QString>

#include <filesystem>

namespace quelm {

inline std::filesystem::path toFilesystemPath(const QString& path) {
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

inline QString toQString(const std::filesystem::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.wstring());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

} // namespace quelm
