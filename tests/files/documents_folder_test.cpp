#include "files/documents_folder_qt.h"
#include "files/settings_file.h"

#include "support/temp_dir.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace quelm {
namespace {

TEST(DocumentsFolder, AFreshAccountStillKeepsItsSettings) {
    test::TempDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home.path().string()));
    qunsetenv("XDG_CONFIG_HOME");

    const std::filesystem::path docs = documentsFolder();
    EXPECT_TRUE(std::filesystem::is_directory(docs)) << docs;
    const SettingsFile settings(docs);
    ASSERT_TRUE(settings.writeInt(Setting::ComPort, 2));
    EXPECT_EQ(settings.readInt(Setting::ComPort), 2);

    qputenv("HOME", oldHome);
}

} // namespace
} // namespace quelm
