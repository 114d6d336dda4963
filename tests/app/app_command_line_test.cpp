/*
 * Checks command-line parsing and the recent-file profile. One AppCommandLine is reused across
 * calls; each parse replaces the previous options, so a device or data files from an earlier call
 * do not carry over. Bad lines make parse return false and set errorText, and --help sets
 * helpRequested and yields help text that hides the developer options. The last test stores five
 * recent files to an INI file and loads them back.
 */
#include "qt/app/app_profile_qt.h"
#include "widgets/app/app_command_line.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quelm {
namespace {

QStringList args(std::initializer_list<const char*> rest) {
    // The first entry stands in for the program name, as argv[0] would. The remaining arguments
    // are converted from Latin-1.
    QStringList list{QStringLiteral("quelm")};
    for (const char* a : rest) {
        list << QString::fromLatin1(a);
    }
    return list;
}

TEST(AppCommandLine, ReadsDeviceSimulateAndDataFile) {
    AppCommandLine line;
    ASSERT_TRUE(line.parse(args({"--device", "/dev/ttyUSB3", "run.RavDat"})));
    EXPECT_EQ(line.options().device, QStringLiteral("/dev/ttyUSB3"));
    EXPECT_FALSE(line.options().simulate);
    EXPECT_EQ(line.options().dataFiles, QStringList{QStringLiteral("run.RavDat")});

    ASSERT_TRUE(line.parse(args({"--simulate", "--trace", "/tmp/q.trace"})));
    EXPECT_TRUE(line.options().simulate);
    EXPECT_EQ(line.options().traceFile, QStringLiteral("/tmp/q.trace"));
    // The device and data files from the previous parse are gone, which shows that each parse
    // starts from empty options.
    EXPECT_TRUE(line.options().device.isEmpty());
    EXPECT_TRUE(line.options().dataFiles.isEmpty());

    // Several files are all loaded, in order.
    ASSERT_TRUE(line.parse(args({"a.RavDat", "b.CH4"})));
    EXPECT_EQ(line.options().dataFiles, (QStringList{"a.RavDat", "b.CH4"}));
    // Without --run-at-start the value is 0, meaning no automatic run.
    EXPECT_EQ(line.options().runAtStartSeconds, 0) << "Run is left to the user";

    ASSERT_TRUE(line.parse(args({"--simulate", "--run-at-start", "2"})));
    EXPECT_EQ(line.options().runAtStartSeconds, 2);
    ASSERT_TRUE(line.parse(args({"--simulate", "--run-at-start", "1"}))) << "the shortest rate";
    EXPECT_EQ(line.options().runAtStartSeconds, 1);
}

TEST(AppCommandLine, RefusesWhatMakesNoSense) {
    AppCommandLine line;
    // The bad lines are a device combined with --simulate, an unknown option, a missing value, an
    // empty trace path, a non-numeric screenshot delay, and run-at-start values of zero, too
    // large, or not whole.
    for (const auto& bad :
         {args({"--device", "/dev/ttyS0", "--simulate"}), args({"--bogus"}), args({"--device"}),
          args({"--trace", ""}), args({"--screenshot", "x.png", "--screenshot-delay", "soon"}),
          args({"--run-at-start", "0"}), args({"--run-at-start", "2147484"}),
          args({"--run-at-start", "1.5"})}) {
        EXPECT_FALSE(line.parse(bad)) << bad.join(' ').toStdString();
        EXPECT_FALSE(line.errorText().isEmpty());
    }
    // The exact message names the accepted range, 1 to 2147483 seconds.
    ASSERT_FALSE(line.parse(args({"--run-at-start", "0"})));
    EXPECT_EQ(line.errorText(),
              QStringLiteral("--run-at-start needs whole seconds from 1 to 2147483."));
}

TEST(AppCommandLine, HelpListsTheOptionsButNotTheDeveloperOnes) {
    AppCommandLine line;
    ASSERT_TRUE(line.parse(args({"--help"})));
    EXPECT_TRUE(line.helpRequested());
    const QString help = line.helpText();
    EXPECT_TRUE(help.contains(QStringLiteral("--device <PATH>")));
    EXPECT_TRUE(help.contains(QStringLiteral("--simulate")));
    EXPECT_TRUE(help.contains(QStringLiteral("--trace <FILE>")));
    EXPECT_TRUE(help.contains(QStringLiteral("FILE.RavDat")));
    // --screenshot and --run-at-start are still accepted by parse, as the earlier tests show, but
    // they are left out of the help text.
    EXPECT_FALSE(help.contains(QStringLiteral("--screenshot")));
    EXPECT_FALSE(help.contains(QStringLiteral("--run-at-start")));
}

TEST(AppProfile, RecentFilesSurviveAStoreAndLoad) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("profile.ini"));
    RecentFileList list;
    for (const char* p : {"/a.RavDat", "/b.RavDat", "/c.RavDat", "/d.RavDat", "/e.RavDat"}) {
        list.add(p);
    }
    {
        QSettings settings(path, QSettings::IniFormat);
        saveRecentFiles(settings, list);
    }
    QSettings settings(path, QSettings::IniFormat);
    // File1 holds the file added last, so the list keeps the newest first.
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File1")).toString(),
              QStringLiteral("/e.RavDat"));
    EXPECT_EQ(loadRecentFiles(settings).entries(), list.entries());
}

} // namespace
} // namespace quelm
