// Gives every GUI test executable one QApplication for all its cases, and a
// home folder of its own, so no test reads or writes the user's documents,
// settings file or profile.

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>

#include <memory>

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("HOME", QByteArray::fromStdString(home_.path().string()));
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
        static int argc = 1;
        static char name[] = "quelm-tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    quelm::test::TempDir home_;
    std::unique_ptr<QApplication> app_;
};

const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace
