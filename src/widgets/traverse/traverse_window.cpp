/*
 * Runs a duct traverse on screen. The set-up panel's plan becomes a TraverseJob, and the window
 * walks through its points one at a time. Each point's velocity comes from a timed PointDwell that
 * is fed by the meter session's decoded frames. Every action works on the current point and first
 * checks that its button is enabled; accept, skip and by-hand then save the job at once through
 * saveNow, and retake saves when it changed something on record. showJob redraws every panel from
 * job_ and current_ and tells the probe placer where the probe belongs, while showPoint sets the
 * buttons and the dwell text. Notes wait for a pause in typing on a single-shot timer, and
 * flushNotes forces that save before the job is replaced or the window goes.
 */
#include "widgets/traverse/traverse_window.h"

#include "core/common/file_error_text.h"
#include "core/common/local_time.h"
#include "core/common/value_format.h"
#include "core/traverse/traverse_file.h"
#include "core/traverse/traverse_probe.h"
#include "core/traverse/traverse_text.h"
#include "qt/common/filesystem_path_qt.h"
#include "qt/traverse/traverse_report_draw.h"
#include "qt/traverse/traverse_report_pdf_qt.h"
#include "widgets/traverse/traverse_points_panel.h"
#include "widgets/traverse/traverse_section_view.h"
#include "widgets/traverse/traverse_setup_panel.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <ctime>

namespace quelm {

using fmt::printfValue;

namespace {

// Interval of ticker_ while a dwell runs: the countdown is redrawn five times a second.
constexpr int kTickMs = 200;
// Notes are written once typing has paused for this long; each new keystroke restarts the wait.
constexpr int kNotesSaveDelayMs = 1000;
// The splitter's first widths: the set-up, the cross-section, the table and results.
constexpr int kSetupWidth = 360;
constexpr int kSectionWidth = 520;
constexpr int kResultsWidth = 560;
// Font point sizes: the insertion depth in bold at 26, and the live velocity at 14.
constexpr int kDepthPoints = 26;
constexpr int kLivePoints = 14;
// Upper bound, in m/s, of the by-hand velocity dialog; its lower bound is zero.
constexpr double kLargestHandVelocity = 100.0;
// The filter accepts the traverse extension and also any plain .json file.
const QString kFileFilter = QStringLiteral("Traverse files (*.traverse.json *.json)");

// Qt's fromStdString reads the bytes as UTF-8, so the degree sign and other non-ASCII text
// survive.
QString qtext(const std::string& text) {
    return QString::fromStdString(text);
}

// Builds a tall button: the height is the integer value of hint × 3 / 2, so a 31 px hint gives 46.
// NoFocus keeps the button from ever holding focus, so Space and Enter reach the window-wide
// shortcuts instead of clicking whichever button was pressed last.
QPushButton* keyButton(const QString& text, const QString& name) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setMinimumHeight(button->sizeHint().height() * 3 / 2);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// clock_ defaults to the steady clock's now; setClock replaces it, and every dwell start,
// countdown and finish check reads it.
TraverseWindow::TraverseWindow(MeterSession* session, std::filesystem::path saveFolder,
                               QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), saveFolder_(std::move(saveFolder)),
      clock_([] { return Clock::now(); }) {
    setObjectName(QStringLiteral("traverseWindow"));
    setWindowTitle(QStringLiteral("Duct Traverse"));
    // Closing the window deletes it, so the destructor runs and flushes the notes, leaves the
    // session and clears the probe spot.
    setAttribute(Qt::WA_DeleteOnClose);

    setup_ = new TraverseSetupPanel;
    auto* setupScroll = new QScrollArea;
    setupScroll->setWidget(setup_);
    setupScroll->setWidgetResizable(true);
    setupScroll->setMinimumWidth(setup_->sizeHint().width() + 24);

    section_ = new TraverseSectionView;
    auto* centre = new QWidget;
    auto* centreLayout = new QVBoxLayout(centre);
    centreLayout->addWidget(section_, 1);
    centreLayout->addWidget(createPointPanel());

    auto* splitter = new QSplitter;
    splitter->addWidget(setupScroll);
    splitter->addWidget(centre);
    points_ = new TraversePointsPanel;
    connect(points_, &TraversePointsPanel::pointClicked, this, &TraverseWindow::selectPoint);
    splitter->addWidget(points_);
    // Only the centre column (index 1) stretches, so extra window width goes to the cross-section.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({kSetupWidth, kSectionWidth, kResultsWidth});

    auto* files = new QHBoxLayout;
    // Each entry pairs a label with the member it calls; the & marks the Alt mnemonic letter.
    const std::array<std::pair<QString, void (TraverseWindow::*)()>, 5> fileButtons{{
        {QStringLiteral("&New"), &TraverseWindow::startNew},
        {QStringLiteral("&Open..."), &TraverseWindow::chooseOpen},
        {QStringLiteral("Save &As..."), &TraverseWindow::chooseSaveAs},
        {QStringLiteral("&Print..."), &TraverseWindow::print},
        {QStringLiteral("P&DF..."), &TraverseWindow::choosePdf},
    }};
    for (const auto& [text, action] : fileButtons) {
        auto* button = new QPushButton(text);
        // Same reason as in keyButton: a file button must not keep focus and swallow the Space or
        // Enter shortcuts.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, action);
        files->addWidget(button);
    }
    files->addStretch();
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("traverseStatus"));
    status_->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(files);
    layout->addWidget(splitter, 1);
    layout->addWidget(status_);

    // Single-shot, so a burst of typing ends in one save one second after the last change.
    notesSaver_ = new QTimer(this);
    notesSaver_->setSingleShot(true);
    notesSaver_->setInterval(kNotesSaveDelayMs);
    connect(notesSaver_, &QTimer::timeout, this, [this] { saveNow(); });
    // Repeats until tick stops it, either when the dwell ends or once no dwell is left.
    ticker_ = new QTimer(this);
    ticker_->setInterval(kTickMs);
    connect(ticker_, &QTimer::timeout, this, &TraverseWindow::tick);
    createKeys();
    connect(setup_, &TraverseSetupPanel::planChanged, this, &TraverseWindow::replan);
    connect(setup_, &TraverseSetupPanel::notesChanged, this, &TraverseWindow::notesEdited);
    // Registered only when a session is given; the destructor unregisters it, so no frame arrives
    // after the window is gone.
    if (session_) {
        session_->addListener(*this);
    }
    // Builds the first job from the set-up panel's current values, so the window opens with a plan
    // or with the reason there is none.
    replan();
}

// Notes are flushed first, while job_ and path_ are still intact. The placer then gets nullopt, so
// it no longer holds a spot for this traverse.
TraverseWindow::~TraverseWindow() {
    flushNotes();
    if (session_) {
        session_->removeListener(*this);
    }
    if (placer_) {
        placer_(std::nullopt);
    }
}

// Builds the block under the cross-section: the title, the depth, the live reading, the dwell text
// and the five action buttons, with each button wired to its action.
QWidget* TraverseWindow::createPointPanel() {
    auto* panel = new QWidget;
    pointTitle_ = new QLabel;
    pointTitle_->setObjectName(QStringLiteral("pointTitle"));
    depth_ = new QLabel;
    depth_->setObjectName(QStringLiteral("pointDepth"));
    QFont big = depth_->font();
    big.setPointSize(kDepthPoints);
    big.setBold(true);
    depth_->setFont(big);
    live_ = new QLabel;
    live_->setObjectName(QStringLiteral("liveVelocity"));
    QFont liveFont = live_->font();
    liveFont.setPointSize(kLivePoints);
    live_->setFont(liveFont);
    live_->setText(QStringLiteral("Live: no reading yet"));
    dwellText_ = new QLabel;
    dwellText_->setObjectName(QStringLiteral("dwellText"));
    dwellText_->setWordWrap(true);
    start_ = keyButton(QStringLiteral("Start (Space)"), QStringLiteral("start"));
    accept_ = keyButton(QStringLiteral("Accept (Enter)"), QStringLiteral("accept"));
    retake_ = keyButton(QStringLiteral("Retake (R)"), QStringLiteral("retake"));
    skip_ = keyButton(QStringLiteral("Skip (S)"), QStringLiteral("skip"));
    byHand_ = keyButton(QStringLiteral("By hand (M)"), QStringLiteral("byHand"));
    connect(start_, &QPushButton::clicked, this, &TraverseWindow::startDwell);
    connect(accept_, &QPushButton::clicked, this, &TraverseWindow::acceptCurrent);
    connect(retake_, &QPushButton::clicked, this, &TraverseWindow::retakeCurrent);
    connect(skip_, &QPushButton::clicked, this, &TraverseWindow::askSkip);
    connect(byHand_, &QPushButton::clicked, this, &TraverseWindow::askByHand);
    auto* keys = new QHBoxLayout;
    for (QPushButton* button : {start_, accept_, retake_, skip_, byHand_}) {
        keys->addWidget(button);
    }
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pointTitle_);
    layout->addWidget(depth_);
    layout->addWidget(live_);
    layout->addWidget(dwellText_);
    layout->addLayout(keys);
    return panel;
}

void TraverseWindow::createKeys() {
    // Window-wide keys, so that they work wherever the focus is; a text field still takes
    // the letters typed into it.
    const std::array<std::pair<QKeySequence, void (TraverseWindow::*)()>, 7> keys{{
        {QKeySequence(Qt::Key_Space), &TraverseWindow::startDwell},
        {QKeySequence(Qt::Key_Return), &TraverseWindow::acceptCurrent},
        {QKeySequence(Qt::Key_Enter), &TraverseWindow::acceptCurrent},
        {QKeySequence(Qt::Key_A), &TraverseWindow::acceptCurrent},
        {QKeySequence(Qt::Key_R), &TraverseWindow::retakeCurrent},
        {QKeySequence(Qt::Key_S), &TraverseWindow::askSkip},
        {QKeySequence(Qt::Key_M), &TraverseWindow::askByHand},
    }};
    // Return and the keypad's Enter are separate keys, so both are bound to accept, and A accepts
    // as well.
    for (const auto& [sequence, action] : keys) {
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, [this, action] {
            // Only what the buttons allow at this moment.
            (this->*action)();
        });
    }
}

// Places the probe at once, so a placer set mid-traverse learns the current spot without waiting
// for the point to change.
void TraverseWindow::setProbePlacer(ProbePlacer placer) {
    placer_ = std::move(placer);
    placeProbe();
}

// Locked as soon as any point has left Pending or holds set-aside readings. From then on, set-up
// edits cannot replace the plan under readings already taken.
bool TraverseWindow::planLocked() const {
    if (!job_) {
        return false;
    }
    for (const PointRecord& point : job_->points) {
        if (point.state != PointState::Pending || !point.setAside.empty()) {
            return true;
        }
    }
    return false;
}

// Ignored while the plan is locked. Otherwise any running dwell is dropped because the points may
// change. A plan the panel rejects clears the job and shows the panel's reason instead.
void TraverseWindow::replan() {
    if (planLocked()) {
        return;
    }
    dwell_.reset();
    Result<TraverseJob> planned = setup_->plannedJob();
    if (!planned) {
        job_.reset();
        current_.reset();
        say(qtext(planned.reason()));
    } else {
        job_ = std::move(planned.value());
        current_ = nextPendingPoint(*job_);
        say(QString());
    }
    showJob();
}

// The notes are copied into the job at once. The timer runs only once the job has a file, so an
// unsaved job is first written with its notes by the next saveNow.
void TraverseWindow::notesEdited() {
    if (!job_) {
        return;
    }
    job_->notes = setup_->notes();
    // Saved once the typing pauses, not at every key.
    if (!path_.empty()) {
        notesSaver_->start();
    }
}

// Saves only when a delayed save is pending; with nothing typed since the last save it does
// nothing.
void TraverseWindow::flushNotes() {
    if (notesSaver_->isActive()) {
        notesSaver_->stop();
        saveNow();
    }
}

// The old job's notes are flushed before path_ is cleared, so they land in its own file. The lock
// is lifted and the job dropped so that replan builds afresh and the next save names a new file.
void TraverseWindow::startNew() {
    flushNotes();
    path_.clear();
    job_.reset();
    setup_->setPlanLocked(false);
    replan();
}

// Both views take a pointer that is null when there is no job, and current_ may be empty after the
// last point.
void TraverseWindow::showJob() {
    setup_->setPlanLocked(planLocked());
    section_->show(job_ ? &*job_ : nullptr, current_);
    points_->show(job_ ? &*job_ : nullptr, current_);
    showPoint();
    placeProbe();
}

// With no job or no current point the placer gets nullopt rather than a stale spot.
void TraverseWindow::placeProbe() {
    if (!placer_) {
        return;
    }
    if (job_ && current_) {
        placer_(probeSpotOf(job_->plan, *current_));
    } else {
        placer_(std::nullopt);
    }
}

// True only when a dwell exists and the clock has passed its end. Together with dwelling() this
// gives three states: no dwell, running, or over.
bool TraverseWindow::dwellOver() const {
    return dwell_ && dwell_->finished(clock_());
}

// Start needs a pending point and no dwell at all. Accept needs a finished dwell with at least one
// reading. Retake needs a finished dwell or a point already recorded. Skip and by-hand only need
// that no dwell is running. For example, a dwell that ends with zero readings leaves Accept off
// and Retake on.
void TraverseWindow::showPoint() {
    const bool havePoint = job_ && current_;
    const bool running = dwelling();
    const bool over = dwellOver();
    start_->setEnabled(havePoint && !running && !over &&
                       job_->points[*current_].state == PointState::Pending);
    accept_->setEnabled(havePoint && over && !dwell_->readings().empty());
    retake_->setEnabled(havePoint &&
                        (over || job_->points[*current_].state != PointState::Pending));
    skip_->setEnabled(havePoint && !running);
    byHand_->setEnabled(havePoint && !running);
    // No current point with a job means nextPendingPoint found none left; with no job the plan was
    // rejected.
    if (!havePoint) {
        pointTitle_->setText(job_ ? QStringLiteral("Every point is done.")
                                  : QStringLiteral("No plan."));
        depth_->clear();
        dwellText_->clear();
        return;
    }
    const TraversePoint& point = job_->plan.points[*current_];
    // Shown one-based: current_ 0 of a 12-point plan reads "Point 1 of 12".
    pointTitle_->setText(QStringLiteral("Point %1 of %2: %3")
                             .arg(*current_ + 1)
                             .arg(job_->plan.points.size())
                             .arg(qtext(pointName(point))));
    // A star marks a point the plan moved in from the wall.
    depth_->setText(qtext(depthText(point.depthMm)) +
                    (point.movedFromWall ? QStringLiteral(" *") : QString()));
    const PointRecord& record = job_->points[*current_];
    if (running) {
        const std::size_t count = dwell_->readings().size();
        dwellText_->setText(
            QStringLiteral("Hold the probe still: %1 s left, %2 %3.")
                .arg(dwell_->secondsLeft(clock_()))
                .arg(count)
                .arg(count == 1 ? QStringLiteral("reading") : QStringLiteral("readings")));
    } else if (over) {
        // An empty summary means no reading arrived during the dwell.
        const std::optional<PointSummary> summary = dwell_->summary();
        if (!summary) {
            dwellText_->setText(
                QStringLiteral("No velocity reading came during the dwell: retake the point."));
        } else {
            QString text = qtext("Mean " + printfValue("%.2f m/s", summary->meanVelocityMps) +
                                 ", SD " + printfValue("%.2f m/s", summary->standardDeviationMps) +
                                 ", " + std::to_string(summary->count) +
                                 (summary->count == 1 ? " reading." : " readings."));
            // The swing check comes from the summary; this code only adds the warning text to the
            // mean and SD line.
            if (summary->swingsTooMuch) {
                text += QStringLiteral(" The readings swing by more than 25 % of their mean: "
                                       "retake the point.");
            }
            dwellText_->setText(text);
        }
    } else if (record.state == PointState::Pending) {
        dwellText_->setText(
            QStringLiteral("Put the probe in to the depth shown, then Start (Space)."));
    } else {
        dwellText_->setText(QStringLiteral("This point is %1. Retake (R) to read it again.")
                                .arg(qtext(pointStateText(record))));
    }
}

void TraverseWindow::say(const QString& message) {
    status_->setText(message);
}

// The enabled check makes keys, buttons and direct calls obey the same rule. It also guarantees
// job_ and current_ are set before they are dereferenced. emplace replaces any finished dwell left
// over.
void TraverseWindow::startDwell() {
    if (!start_->isEnabled()) {
        return;
    }
    dwell_.emplace(std::chrono::seconds(job_->dwellSeconds), clock_());
    ticker_->start();
    showPoint();
}

// Stops the timer when the dwell was dropped elsewhere, such as by selectPoint or replan. When the
// dwell is over it stops the timer too, but still redraws once so the summary replaces the
// countdown.
void TraverseWindow::tick() {
    if (!dwell_) {
        ticker_->stop();
        return;
    }
    if (dwellOver()) {
        ticker_->stop();
    }
    showPoint();
}

// The live label follows every frame, whether or not a dwell runs. A reading joins the dwell only
// while it is still running, so the summary stays fixed once the time is up. Each reading carries
// a wall-clock stamp as well as the dwell clock.
void TraverseWindow::frameDecoded(std::span<const std::uint8_t> /*bytes*/,
                                  const MeterReading& reading) {
    const float velocity = reading.channels[AirV];
    live_->setText(velocity == kNoData
                       ? QStringLiteral("Live: no velocity reading")
                       : qtext("Live: " + printfValue("%.2f m/s", velocity) + "   " +
                               printfValue("%.1f \u00b0C", reading.channels[AirT])));
    if (dwell_ && !dwellOver()) {
        dwell_->add(reading.channels, static_cast<CalendarTime>(std::time(nullptr)), clock_());
        showPoint();
    }
}

// An enabled Accept guarantees a job, a current point and a finished dwell with readings. The
// dwell's readings are recorded, the next pending point after this one becomes current, and the
// job is saved at once.
void TraverseWindow::acceptCurrent() {
    if (!accept_->isEnabled()) {
        return;
    }
    const std::size_t index = *current_;
    acceptPoint(*job_, index, dwell_->readings());
    dwell_.reset();
    current_ = nextPendingPoint(*job_, index);
    saveNow();
    showJob();
}

// A dwell with no readings is simply dropped, not set aside. The result tells the caller whether
// the record grew.
bool TraverseWindow::keepDwellAside(std::size_t index) {
    // A dwell read and not accepted stays on record too: every reading taken is kept.
    const bool kept = dwell_ && !dwell_->readings().empty();
    if (kept) {
        job_->points[index].setAside.push_back(dwell_->readings());
    }
    dwell_.reset();
    return kept;
}

// changed is read before retakePoint so that it reflects the state the point had. A save happens
// only if a recorded point was reopened or a finished dwell was set aside; the current point stays
// the same.
void TraverseWindow::retakeCurrent() {
    if (!retake_->isEnabled()) {
        return;
    }
    const std::size_t index = *current_;
    const bool changed = job_->points[index].state != PointState::Pending;
    retakePoint(*job_, index);
    if (keepDwellAside(index) || changed) {
        saveNow();
    }
    showJob();
}

// The reason is trimmed before it is stored. A finished dwell not accepted goes into the same
// point's set-aside list before moving on.
void TraverseWindow::skipCurrent(const QString& reason) {
    if (!skip_->isEnabled()) {
        return;
    }
    const std::size_t index = *current_;
    skipPoint(*job_, index, reason.trimmed().toStdString());
    keepDwellAside(index);
    current_ = nextPendingPoint(*job_, index);
    saveNow();
    showJob();
}

// As with skipping: the typed velocity is recorded, any finished dwell is set aside, and the next
// pending point becomes current.
void TraverseWindow::enterCurrentByHand(double velocityMps) {
    if (!byHand_->isEnabled()) {
        return;
    }
    const std::size_t index = *current_;
    enterPointByHand(*job_, index, velocityMps);
    keepDwellAside(index);
    current_ = nextPendingPoint(*job_, index);
    saveNow();
    showJob();
}

// ok is false when the dialog is cancelled; an empty reason is still accepted.
void TraverseWindow::askSkip() {
    if (!skip_->isEnabled()) {
        return;
    }
    bool ok = false;
    const QString reason = QInputDialog::getText(this, QStringLiteral("Skip Point"),
                                                 QStringLiteral("Why is this point skipped?"),
                                                 QLineEdit::Normal, QString(), &ok);
    if (ok) {
        skipCurrent(reason);
    }
}

// The dialog allows 0 to 100 m/s with two decimals and starts at 0.
void TraverseWindow::askByHand() {
    if (!byHand_->isEnabled()) {
        return;
    }
    bool ok = false;
    const double velocity = QInputDialog::getDouble(this, QStringLiteral("Enter by Hand"),
                                                    QStringLiteral("Velocity at this point (m/s):"),
                                                    0.0, 0.0, kLargestHandVelocity, 2, &ok);
    if (ok) {
        enterCurrentByHand(velocity);
    }
}

// Ignored while a dwell runs or for an index past the last point. A finished dwell not accepted is
// dropped here without being set aside.
void TraverseWindow::selectPoint(std::size_t index) {
    if (!job_ || index >= job_->points.size() || dwelling()) {
        return;
    }
    dwell_.reset();
    current_ = index;
    showJob();
}

// The first save names the file "Traverse " plus the local yyyy-MM-dd HHmmss time and the traverse
// extension, inside saveFolder_. path_ then keeps that name, so later saves overwrite the same
// file, even after a failed write.
bool TraverseWindow::saveNow() {
    if (!job_) {
        return false;
    }
    if (path_.empty()) {
        const QString stamp =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss"));
        path_ = saveFolder_ / toFilesystemPath(QStringLiteral("Traverse %1").arg(stamp) +
                                               QString::fromLatin1(kTraverseFileExtension));
    }
    const Status saved = saveTraverseFile(path_, *job_);
    if (!saved) {
        say(QStringLiteral("The traverse could not be saved: %1").arg(qtext(saved.reason())));
        return false;
    }
    say(QStringLiteral("Saved in %1").arg(qtext(pathText(path_))));
    return true;
}

// On failure the previous path is restored, so later saves still go to the file that last saved.
bool TraverseWindow::saveAs(const std::filesystem::path& path) {
    if (!job_) {
        return false;
    }
    const std::filesystem::path kept = path_;
    path_ = path;
    if (!saveNow()) {
        path_ = kept;
        return false;
    }
    return true;
}

// The file is loaded before anything changes, so a failed load leaves the current job, file and
// notes as they were. Otherwise the old notes are flushed first and the set-up panel is filled
// from the loaded job.
bool TraverseWindow::openFile(const std::filesystem::path& path) {
    Result<TraverseJob> loaded = loadTraverseFile(path);
    if (!loaded) {
        say(qtext(loaded.reason()));
        return false;
    }
    flushNotes();
    dwell_.reset();
    job_ = std::move(loaded.value());
    path_ = path;
    current_ = nextPendingPoint(*job_);
    setup_->showJob(*job_);
    showJob();
    say(QStringLiteral("Opened %1").arg(qtext(pathText(path_))));
    return true;
}

// Paper size follows the locale; the status line shows either where the report went or why it
// failed.
bool TraverseWindow::writePdf(const std::filesystem::path& path) {
    if (!job_) {
        return false;
    }
    const Status written = writeTraverseReportPdf(path, *job_, localeReportPaper());
    say(written ? QStringLiteral("The Traverse Report is in %1").arg(qtext(pathText(path)))
                : qtext(written.reason()));
    return written.ok();
}

// The dialog opens in the default save folder; a cancelled dialog returns an empty name, and
// nothing happens.
void TraverseWindow::chooseOpen() {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Open Traverse"),
                                                      toQString(saveFolder_), kFileFilter);
    if (!file.isEmpty()) {
        openFile(toFilesystemPath(file));
    }
}

// The dialog starts at the current file once there is one, otherwise in the save folder.
void TraverseWindow::chooseSaveAs() {
    if (!job_) {
        return;
    }
    const QString file =
        QFileDialog::getSaveFileName(this, QStringLiteral("Save Traverse"),
                                     toQString(path_.empty() ? saveFolder_ : path_), kFileFilter);
    if (!file.isEmpty()) {
        saveAs(toFilesystemPath(file));
    }
}

void TraverseWindow::choosePdf() {
    if (!job_) {
        return;
    }
    const QString file =
        QFileDialog::getSaveFileName(this, QStringLiteral("Traverse Report as PDF"),
                                     toQString(saveFolder_), QStringLiteral("PDF files (*.pdf)"));
    if (!file.isEmpty()) {
        writePdf(toFilesystemPath(file));
    }
}

// The report is painted across the printable area in device pixels at the printer's resolution and
// stamped with the local time. The painter ends the job when it leaves scope.
void TraverseWindow::print() {
    if (!job_) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    QPainter painter(&printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    paintTraverseReport(painter, QRectF(0, 0, page.width(), page.height()), printer.resolution(),
                        *job_,
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

// closed is emitted before the base handling; the delete-on-close attribute then destroys the
// window.
void TraverseWindow::closeEvent(QCloseEvent* event) {
    emit closed();
    QWidget::closeEvent(event);
}

} // namespace quelm
