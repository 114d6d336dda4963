/*
 * Points HOME at a temporary folder, with XDG_CONFIG_HOME unset, and checks that documentsFolder()
 * then gives an existing folder where a SettingsFile writes an integer and reads it back. The
 * second test does the same for a home whose name mixes Latin, Greek, CJK and a character beyond
 * the basic plane, after checking that toFilesystemPath and toQString carry that name both ways
 * unchanged.
 */
#include "core/settings/settings_file.h"
#include "qt/common/filesystem_path_qt.h"
#include "qt/files/documents_folder_qt.h"

#include "support/temp_dir.h"

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace quelm {
namespace {

TEST(DocumentsFolder, AFreshAccountStillKeepsItsSettings) {
    test::TempDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home.path().string()));
    // Unset so that only the HOME set above decides where the folder goes.
    qunsetenv("XDG_CONFIG_HOME");

    const std::filesystem::path docs = documentsFolder();
    EXPECT_TRUE(std::filesystem::is_directory(docs)) << docs;
    const SettingsFile settings(docs);
    ASSERT_TRUE(settings.writeInt(Setting::ComPort, 2));
    EXPECT_EQ(settings.readInt(Setting::ComPort), 2);

    qputenv("HOME", oldHome);
}

TEST(DocumentsFolder, AnAccountNamedBeyondAsciiKeepsItsSettings) {
    test::TempDir base;
    // Latin, Greek, CJK and a character outside the basic plane.
    const QString name =
        QString::fromUtf8("J\u00fcrgen \u0394\u03b9\u03ba \u5c71\u7530 \U0001F321");
    const QString home = QString::fromStdString(base.path().string()) + "/" + name;
    const std::filesystem::path path = toFilesystemPath(home);
    EXPECT_EQ(path, base.path() / std::filesystem::path(u8"J\u00fcrgen \u0394\u03b9\u03ba "
                                                        u8"\u5c71\u7530 \U0001F321"));
    EXPECT_EQ(toQString(path), home) << "back without loss";

    const QByteArray oldHome = qgetenv("HOME");
    // QFile::encodeName gives the name in the local file name encoding, the bytes the environment
    // must hold.
    qputenv("HOME", QFile::encodeName(home));
    qunsetenv("XDG_CONFIG_HOME");
    const std::filesystem::path docs = documentsFolder();
    // Restored right after the call, so no failing assertion below can leave the test's HOME in
    // place.
    qputenv("HOME", oldHome);
    EXPECT_EQ(docs.parent_path(), path) << "the documents folder lies in that home";
    const SettingsFile settings(docs);
    ASSERT_TRUE(settings.writeInt(Setting::ComPort, 4).ok());
    EXPECT_EQ(SettingsFile(docs).readInt(Setting::ComPort), 4);
    EXPECT_TRUE(std::filesystem::exists(path / "Documents" / "Quelm" / "Quelm.ini"));
}

} // namespace
} // namespace quelm
