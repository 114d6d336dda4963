// The duct traverse window driven offscreen as a technician works it: a whole small
// traverse point by point with its keys, a retake, a skip and a hand entry, the file saved
// at every accepted point and opened again to go on, and the report's PDF.

#include "core/meter/meter_reading.h"
#include "core/traverse/traverse_file.h"
#include "support/modal_dialog_responder.h"
#include "support/temp_dir.h"
#include "widgets/traverse/traverse_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace quelm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class TraverseWindowTest : public ::testing::Test {
protected:
    TraverseWindowTest() {
        window.setClock([this] { return now; });
        window.setProbePlacer([this](std::optional<ProbeSpot> spot) { probe = spot; });
        window.show();
        activate();
    }

    // The window as the user has it, so its keys reach it; also after a dialog closed.
    void activate() {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    template <typename W> W* find(const char* name) const {
        W* widget = window.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QString text(const char* name) const { return find<QLabel>(name)->text(); }

    void frame(float velocity, float temperature = 21.0f) {
        MeterReading reading;
        reading.channels = kNoReadings;
        reading.channels[AirV] = velocity;
        reading.channels[AirT] = temperature;
        static_cast<SessionListener&>(window).frameDecoded({}, reading);
    }

    // The dwell with its readings a second apart, then the clock past its end.
    void dwellWith(std::initializer_list<float> velocities) {
        QTest::keyClick(&window, Qt::Key_Space);
        ASSERT_TRUE(window.dwelling());
        for (float v : velocities) {
            now += 1s;
            frame(v);
        }
        now += 10s;
        window.tick();
        ASSERT_FALSE(window.dwelling());
    }

    void setRoundSixPoints() {
        find<QComboBox>("points")->setCurrentIndex(find<QComboBox>("points")->findText("6"));
        find<QDoubleSpinBox>("diameter")->setValue(200.0);
        find<QDoubleSpinBox>("offset")->setValue(10.0);
        find<QSpinBox>("dwell")->setValue(5);
    }

    test::TempDir folder;
    PointDwell::Clock::time_point now{};
    std::optional<ProbeSpot> probe;
    TraverseWindow window{nullptr, folder.path()};
};

TEST_F(TraverseWindowTest, AWholeSmallTraverseByItsKeysSavedAtEveryPoint) {
    setRoundSixPoints();
    ASSERT_TRUE(window.job());
    ASSERT_EQ(window.job()->points.size(), 12u);
    EXPECT_EQ(find<QTableWidget>("traversePoints")->rowCount(), 12);
    // The first point: log-linear .032 of 200 mm, plus the 10 mm port offset.
    EXPECT_EQ(text("pointDepth"), QStringLiteral("16.4 mm (0.65 in)"));
    ASSERT_TRUE(probe);
    EXPECT_NEAR(probe->y, -1 + 2 * 0.032, 1e-9);

    frame(4.2f);
    EXPECT_EQ(text("liveVelocity"), QStringLiteral("Live: 4.20 m/s   21.0 \u00b0C"));

    dwellWith({4.0f, 4.1f, 4.2f});
    EXPECT_TRUE(text("dwellText").startsWith(QStringLiteral("Mean 4.10 m/s")));
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(window.currentPoint(), 1u);
    ASSERT_FALSE(window.filePath().empty()) << "saved at the first accepted point";
    Result<TraverseJob> saved = loadTraverseFile(window.filePath());
    ASSERT_TRUE(saved) << saved.reason();
    EXPECT_EQ(saved.value().points[0].state, PointState::Taken);
    EXPECT_EQ(saved.value().points[0].readings.size(), 3u);

    // A swinging point is marked; R sets the dwell aside and reads it again.
    dwellWith({3.0f, 5.0f});
    EXPECT_TRUE(text("dwellText").contains(QStringLiteral("retake")));
    QTest::keyClick(&window, Qt::Key_R);
    EXPECT_FALSE(window.dwelling());
    dwellWith({5.0f, 5.1f});
    QTest::keyClick(&window, Qt::Key_A);

    // S asks why; M asks the velocity.
    test::ModalResponder why([](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        ASSERT_NE(input, nullptr);
        input->setTextValue(QStringLiteral("a strut in the way"));
        input->accept();
    });
    QTest::keyClick(&window, Qt::Key_S);
    EXPECT_TRUE(why.responded());
    activate();
    test::ModalResponder byHand([](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        ASSERT_NE(input, nullptr);
        input->setDoubleValue(6.0);
        input->accept();
    });
    QTest::keyClick(&window, Qt::Key_M);
    EXPECT_TRUE(byHand.responded());
    activate();

    for (int left = 8; left > 0 && window.currentPoint(); --left) {
        dwellWith({5.0f, 5.0f});
        QTest::keyClick(&window, Qt::Key_Return);
    }
    EXPECT_EQ(find<QLabel>("pointTitle")->text(), QStringLiteral("Every point is done."));
    EXPECT_TRUE(text("traverseResults").contains(QStringLiteral("Expanded uncertainty")));
    EXPECT_FALSE(find<QComboBox>("shape")->isEnabled()) << "the plan is fixed once read";

    const Result<TraverseJob> done = loadTraverseFile(window.filePath());
    ASSERT_TRUE(done) << done.reason();
    const TraverseJob& job = done.value();
    EXPECT_EQ(job.points[2].state, PointState::Skipped);
    EXPECT_EQ(job.points[2].skipReason, "a strut in the way");
    EXPECT_EQ(job.points[3].state, PointState::Manual);
    EXPECT_EQ(job.points[1].setAside.size(), 1u);
    // Points 1..12: 4.1, 5.05, skipped, 6.0 by hand, then eight at 5.0.
    const Result<TraverseResult> result = computeJob(job);
    ASSERT_TRUE(result) << result.reason();
    EXPECT_NEAR(result.value().meanVelocityMps, (4.1 + 5.05 + 6.0 + 8 * 5.0) / 11, 1e-6);
}

TEST_F(TraverseWindowTest, AnOpenedTraverseGoesOnFromItsFirstPendingPoint) {
    setRoundSixPoints();
    dwellWith({4.0f});
    QTest::keyClick(&window, Qt::Key_Return);
    dwellWith({4.5f});
    QTest::keyClick(&window, Qt::Key_Return);
    const fs::path file = window.filePath();

    // A second window, as after a crash: the two accepted points are there.
    TraverseWindow again{nullptr, folder.path()};
    ASSERT_TRUE(again.openFile(file));
    EXPECT_EQ(again.currentPoint(), 2u);
    EXPECT_EQ(again.job()->points[1].readings.size(), 1u);
    EXPECT_EQ(again.filePath(), file);
    EXPECT_DOUBLE_EQ(again.findChild<QDoubleSpinBox*>(QStringLiteral("diameter"))->value(), 200.0);

    // Notes typed while the traverse goes on are saved once the typing pauses, and at the
    // latest as the window goes.
    auto* typing = new TraverseWindow{nullptr, folder.path()};
    ASSERT_TRUE(typing->openFile(file));
    typing->findChild<QLineEdit*>(QStringLiteral("site"))->setText(QStringLiteral("Hall B"));
    delete typing;
    EXPECT_EQ(loadTraverseFile(file).value().notes.site, "Hall B");

    const fs::path damaged = folder.path() / "damaged.traverse.json";
    std::ofstream(damaged) << "{\"format\": \"quelm-traverse\"";
    EXPECT_FALSE(again.openFile(damaged));
    EXPECT_FALSE(again.findChild<QLabel*>(QStringLiteral("traverseStatus"))->text().isEmpty());
    EXPECT_EQ(again.currentPoint(), 2u) << "the traverse shown stays";

    const fs::path pdf = folder.path() / "report.pdf";
    ASSERT_TRUE(again.writePdf(pdf));
    EXPECT_GT(fs::file_size(pdf), 1000u);
}

TEST_F(TraverseWindowTest, SetUpThatCannotBePlannedSaysWhyAndOffersNoPoint) {
    find<QDoubleSpinBox>("diameter")->setValue(0.0);
    EXPECT_FALSE(window.job());
    EXPECT_FALSE(text("traverseStatus").isEmpty());
    EXPECT_FALSE(find<QPushButton>("start")->isEnabled());
    find<QDoubleSpinBox>("diameter")->setValue(300.0);
    EXPECT_TRUE(window.job());
    EXPECT_TRUE(text("traverseStatus").isEmpty());
}

} // namespace
} // namespace quelm
