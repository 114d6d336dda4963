#pragma once
// A German locale, whose printf writes "21,5", made for one test with localedef, so
// the test can run a program in it and see that its numbers keep their dot.

#include "support/temp_dir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <filesystem>

namespace quelm::test {

class DecimalCommaLocale {
public:
    DecimalCommaLocale() {
        const QString made = QString::fromStdString((folder_.path() / kName).string());
        QProcess localedef;
        localedef.start("localedef", {"-i", "de_DE", "-f", "UTF-8", made});
        available_ = localedef.waitForFinished(60000) &&
                     localedef.exitStatus() == QProcess::NormalExit &&
                     std::filesystem::exists(folder_.path() / kName);
    }

    // False where localedef or its German sources are missing: the test then skips.
    bool available() const { return available_; }

    // The environment of a program that runs in the locale.
    QProcessEnvironment environment() const {
        QProcessEnvironment german = QProcessEnvironment::systemEnvironment();
        german.insert("LOCPATH", QString::fromStdString(folder_.path().string()));
        german.insert("LC_ALL", kName);
        return german;
    }

private:
    static constexpr const char* kName = "de_DE.UTF-8";

    TempDir folder_;
    bool available_ = false;
};

} // namespace quelm::test
