#pragma once
// Paths between Qt and the standard library. A narrow std::string is read in the ANSI code
// page on Windows, so a QString path must never cross as toStdString(): an account named
// with letters outside that page would lose its files. Elsewhere a file name is any bytes,
// and Qt's own file name encoding turns bytes that are not UTF-8 into U+FFFD, so names
// cross through the lossless text of common/file_name_text.h. Both ways are exact.

#include "core/common/file_name_text.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <filesystem>
#include <string_view>

namespace quelm {

inline std::filesystem::path toFilesystemPath(const QString& path) {
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(encodeFileNameText(std::u16string_view(
        reinterpret_cast<const char16_t*>(path.utf16()), static_cast<std::size_t>(path.size()))));
#endif
}

inline QString toQString(const std::filesystem::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.wstring());
#else
    const std::u16string text = decodeFileNameBytes(path.native());
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
#endif
}

// The local file a URL names (empty for any other URL), without losing a byte: a file
// manager writes a dropped file's name as its bytes percent-encoded.
inline QString localFileOfUrl(const QUrl& url) {
    if (!url.isLocalFile()) {
        return {};
    }
#ifdef _WIN32
    return url.toLocalFile();
#else
    const QByteArray bytes =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return toQString(std::filesystem::path(bytes.toStdString()));
#endif
}

// The program's arguments, file names among them, without losing a byte of any. Once the
// application object is made, argv no longer holds Qt's own options.
inline QStringList programArguments(int argc, char* argv[]) {
#ifdef _WIN32
    // Windows hands the application its arguments in UTF-16.
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::arguments();
    }
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
#else
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << toQString(std::filesystem::path(argv[i]));
    }
    return arguments;
#endif
}

} // namespace quelm
