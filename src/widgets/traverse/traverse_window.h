#pragma once
// The duct traverse window (RealTime > "Duct Traverse…"): the set-up, the cross-section with
// the current point and its insertion depth, the live velocity and the dwell's countdown,
// Accept, Retake and Skip with keys a gloved hand can reach, the table of points and the
// results with their uncertainty budget as they grow. Every accepted point is saved at
// once, so a crash loses at most the point being read. The main window goes on streaming
// and recording meanwhile: this window only listens to the meter's session.

#include "core/meter/meter_session.h"
#include "core/meter/probe_spot.h"
#include "core/traverse/point_dwell.h"
#include "core/traverse/traverse_job.h"

#include <QWidget>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;

namespace quelm {

class TraversePointsPanel;
class TraverseSectionView;
class TraverseSetupPanel;

class TraverseWindow : public QWidget, public SessionListener {
    Q_OBJECT

public:
    using Clock = PointDwell::Clock;
    // Told where the probe is whenever the current point changes; nothing once the window
    // closes. The simulated meter stands in a duct this way.
    using ProbePlacer = std::function<void(std::optional<ProbeSpot>)>;

    // Listens to `session` (when given) while open; new traverses are saved in
    // `saveFolder` until the user saves one elsewhere.
    TraverseWindow(MeterSession* session, std::filesystem::path saveFolder,
                   QWidget* parent = nullptr);
    ~TraverseWindow() override;

    void setProbePlacer(ProbePlacer placer);
    // Tests drive the dwell with a clock of their own.
    void setClock(std::function<Clock::time_point()> clock) { clock_ = std::move(clock); }

    const std::optional<TraverseJob>& job() const { return job_; }
    std::optional<std::size_t> currentPoint() const { return current_; }
    const std::filesystem::path& filePath() const { return path_; }
    bool dwelling() const { return dwell_.has_value() && !dwellOver(); }

    // The actions behind the buttons and keys, on the current point.
    void startDwell();
    void acceptCurrent();
    void retakeCurrent();
    void skipCurrent(const QString& reason);
    void enterCurrentByHand(double velocityMps);
    void selectPoint(std::size_t index);
    // Opens a traverse file to go on with it; says why when it cannot.
    bool openFile(const std::filesystem::path& path);
    bool saveAs(const std::filesystem::path& path);
    bool writePdf(const std::filesystem::path& path);
    // Checks the dwell against the clock: the countdown, and its end.
    void tick();

    // SessionListener
    void frameDecoded(std::span<const std::uint8_t> bytes, const MeterReading& reading) override;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createPointPanel();
    void createKeys();
    void replan();
    void notesEdited();
    // Saves notes typed since the last save now, before the traverse changes or goes.
    void flushNotes();
    void showJob();
    void showPoint();
    void placeProbe();
    bool dwellOver() const;
    // Puts a dwell not accepted among the point's set-aside readings; whether there was one.
    bool keepDwellAside(std::size_t index);
    bool saveNow();
    void say(const QString& message);
    void askSkip();
    void askByHand();
    void chooseOpen();
    void chooseSaveAs();
    void choosePdf();
    void print();
    void startNew();
    bool planLocked() const;

    MeterSession* session_;
    std::filesystem::path saveFolder_;
    std::filesystem::path path_;
    std::optional<TraverseJob> job_;
    std::optional<std::size_t> current_;
    std::optional<PointDwell> dwell_;
    std::function<Clock::time_point()> clock_;
    ProbePlacer placer_;

    TraverseSetupPanel* setup_;
    TraverseSectionView* section_;
    QLabel* pointTitle_;
    QLabel* depth_;
    QLabel* live_;
    QLabel* dwellText_;
    QPushButton* start_;
    QPushButton* accept_;
    QPushButton* retake_;
    QPushButton* skip_;
    QPushButton* byHand_;
    TraversePointsPanel* points_;
    QLabel* status_;
    QTimer* ticker_;
    QTimer* notesSaver_;
};

} // namespace quelm
