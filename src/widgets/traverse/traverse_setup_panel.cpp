/*
 * Builds the traverse set-up form in three groups (duct, method and notes) and turns what is
 * entered into a PlanRequest and UncertaintyInputs for startTraverseJob. The method list depends
 * on the shape, and the point-count list depends on shape and method, so shapeChanged refills both
 * and methodChanged refills the counts. Signal blockers keep these refills, and showJob's writes,
 * from emitting planChanged midway. Length boxes hold values in the unit shown, tracked by
 * inches_; toMm converts on reading and showMm on writing. planChanged fires from every plan field
 * and notesChanged from the four note fields.
 */
#include "widgets/traverse/traverse_setup_panel.h"

#include "core/traverse/traverse_text.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quelm {

namespace {

// Defaults and limits are in mm, the unit the panel starts in. unitChanged rescales the length
// boxes' maxima when the unit switches.
constexpr double kDefaultDiameterMm = 400.0;
constexpr double kDefaultWidthMm = 600.0;
constexpr double kDefaultHeightMm = 400.0;
constexpr double kDefaultOffsetMm = 25.0;
constexpr double kDefaultToleranceMm = 2.0;
constexpr double kLargestDimensionMm = 10000.0;
// Straight runs can be far longer than any duct side, so they get their own upper limit.
constexpr double kLongestRunMm = 1.0e6;
constexpr int kMostPorts = 20;
constexpr int kRoundLinesDefault = 2;
constexpr double kPercent = 100.0;
constexpr int kNotesLines = 3;

// One decimal, from 0 to largest, in mm. The straight-run boxes use 0 to mean not entered.
QDoubleSpinBox* lengthBox(double mm, double largest) {
    auto* box = new QDoubleSpinBox;
    box->setRange(0.0, largest);
    box->setDecimals(1);
    box->setValue(mm);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

QDoubleSpinBox* figureBox(double value, double largest, int decimals, const QString& suffix) {
    auto* box = new QDoubleSpinBox;
    box->setRange(0.0, largest);
    box->setDecimals(decimals);
    box->setValue(value);
    box->setSuffix(suffix);
    return box;
}

} // namespace

TraverseSetupPanel::TraverseSetupPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("traverseSetup"));
    shape_ = new QComboBox;
    shape_->setObjectName(QStringLiteral("shape"));
    shape_->addItem(QStringLiteral("Round"));
    shape_->addItem(QStringLiteral("Rectangular"));
    unit_ = new QComboBox;
    unit_->setObjectName(QStringLiteral("unit"));
    unit_->addItem(QStringLiteral("mm"));
    unit_->addItem(QStringLiteral("in"));
    diameter_ = lengthBox(kDefaultDiameterMm, kLargestDimensionMm);
    diameter_->setObjectName(QStringLiteral("diameter"));
    width_ = lengthBox(kDefaultWidthMm, kLargestDimensionMm);
    width_->setObjectName(QStringLiteral("width"));
    height_ = lengthBox(kDefaultHeightMm, kLargestDimensionMm);
    height_->setObjectName(QStringLiteral("height"));
    method_ = new QComboBox;
    method_->setObjectName(QStringLiteral("method"));
    points_ = new QComboBox;
    points_->setObjectName(QStringLiteral("points"));
    lines_ = new QSpinBox;
    lines_->setObjectName(QStringLiteral("lines"));
    offset_ = lengthBox(kDefaultOffsetMm, kLargestDimensionMm);
    offset_->setObjectName(QStringLiteral("offset"));
    upstream_ = lengthBox(0.0, kLongestRunMm);
    upstream_->setSpecialValueText(QStringLiteral("not entered"));
    downstream_ = lengthBox(0.0, kLongestRunMm);
    downstream_->setSpecialValueText(QStringLiteral("not entered"));
    tolerance_ = lengthBox(kDefaultToleranceMm, kLargestDimensionMm);
    // The uncertainty boxes start from UncertaintyInputs' own defaults, so an untouched form
    // matches a default-built input.
    const UncertaintyInputs defaults;
    accuracyPercent_ =
        figureBox(defaults.instrument.percentOfReading, kPercent, 1, QStringLiteral(" %"));
    accuracyOffset_ = figureBox(defaults.instrument.offsetMps, 10.0, 2, QStringLiteral(" m/s"));
    // methodRelative is a fraction, shown here as a percent (times 100) and capped at 99 %.
    methodUncertainty_ =
        figureBox(defaults.methodRelative * kPercent, kPercent - 1, 1, QStringLiteral(" %"));
    dwell_ = new QSpinBox;
    dwell_->setObjectName(QStringLiteral("dwell"));
    dwell_->setRange(kShortestDwellSeconds, kLongestDwellSeconds);
    dwell_->setValue(kDefaultDwellSeconds);
    dwell_->setSuffix(QStringLiteral(" s"));
    site_ = new QLineEdit;
    site_->setObjectName(QStringLiteral("site"));
    system_ = new QLineEdit;
    system_->setObjectName(QStringLiteral("system"));
    technician_ = new QLineEdit;
    technician_->setObjectName(QStringLiteral("technician"));
    text_ = new QPlainTextEdit;
    // Sized to kNotesLines + 1 line spacings, for example 4 spacings when kNotesLines is 3.
    text_->setFixedHeight(text_->fontMetrics().lineSpacing() * (kNotesLines + 1));

    auto* duct = new QGroupBox(QStringLiteral("Duct"));
    auto* ductForm = new QFormLayout(duct);
    ductForm->addRow(QStringLiteral("Shape"), shape_);
    ductForm->addRow(QStringLiteral("Unit"), unit_);
    // The labels are kept as widgets so that shapeChanged can hide each one together with its box.
    diameterLabel_ = new QLabel(QStringLiteral("Diameter"));
    widthLabel_ = new QLabel(QStringLiteral("Width (ports along it)"));
    heightLabel_ = new QLabel(QStringLiteral("Height"));
    ductForm->addRow(diameterLabel_, diameter_);
    ductForm->addRow(widthLabel_, width_);
    ductForm->addRow(heightLabel_, height_);
    ductForm->addRow(QStringLiteral("Tolerance \u00b1"), tolerance_);
    ductForm->addRow(QStringLiteral("Port offset"), offset_);
    ductForm->addRow(QStringLiteral("Straight run before"), upstream_);
    ductForm->addRow(QStringLiteral("Straight run after"), downstream_);

    auto* plan = new QGroupBox(QStringLiteral("Method"));
    auto* planForm = new QFormLayout(plan);
    planForm->addRow(QStringLiteral("Method"), method_);
    planForm->addRow(QStringLiteral("Points per line"), points_);
    planForm->addRow(QStringLiteral("Lines (ports)"), lines_);
    planForm->addRow(QStringLiteral("Dwell"), dwell_);
    planForm->addRow(QStringLiteral("Meter accuracy \u00b1"), accuracyPercent_);
    planForm->addRow(QStringLiteral("  of reading, plus"), accuracyOffset_);
    planForm->addRow(QStringLiteral("Method uncertainty"), methodUncertainty_);

    auto* notes = new QGroupBox(QStringLiteral("Notes"));
    auto* notesForm = new QFormLayout(notes);
    notesForm->addRow(QStringLiteral("Site"), site_);
    notesForm->addRow(QStringLiteral("System or duct"), system_);
    notesForm->addRow(QStringLiteral("Technician"), technician_);
    notesForm->addRow(QStringLiteral("Notes"), text_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(duct);
    layout->addWidget(plan);
    layout->addWidget(notes);
    layout->addStretch();

    // Runs once before any connection is made, so the first fill of lines, methods and point
    // counts reaches no listener.
    shapeChanged();
    // Shape, method and unit first update the fields that depend on them and only then emit. A
    // listener calling plannedJob therefore sees the refilled lists.
    connect(shape_, &QComboBox::currentIndexChanged, this, [this] {
        shapeChanged();
        emit planChanged();
    });
    connect(method_, &QComboBox::currentIndexChanged, this, [this] {
        methodChanged();
        emit planChanged();
    });
    connect(unit_, &QComboBox::currentIndexChanged, this, [this] {
        unitChanged();
        emit planChanged();
    });
    connect(points_, &QComboBox::currentIndexChanged, this, &TraverseSetupPanel::planChanged);
    connect(lines_, &QSpinBox::valueChanged, this, &TraverseSetupPanel::planChanged);
    connect(dwell_, &QSpinBox::valueChanged, this, &TraverseSetupPanel::planChanged);
    for (QDoubleSpinBox* box :
         {diameter_, width_, height_, offset_, upstream_, downstream_, tolerance_, accuracyPercent_,
          accuracyOffset_, methodUncertainty_}) {
        connect(box, &QDoubleSpinBox::valueChanged, this, &TraverseSetupPanel::planChanged);
    }
    // Note edits emit notesChanged, not planChanged, since they do not alter the plan.
    for (QLineEdit* edit : {site_, system_, technician_}) {
        connect(edit, &QLineEdit::textChanged, this, &TraverseSetupPanel::notesChanged);
    }
    connect(text_, &QPlainTextEdit::textChanged, this, &TraverseSetupPanel::notesChanged);
}

DuctShape TraverseSetupPanel::shape() const {
    // Index 1 is Rectangular, as added in the constructor. Any other index, including none, reads
    // as Round.
    return shape_->currentIndex() == 1 ? DuctShape::Rectangular : DuctShape::Round;
}

TraverseMethod TraverseSetupPanel::method() const {
    // The method is read from the item's data, not its position, because the list's order changes
    // with the shape. With no item selected, the data is invalid and toInt gives 0.
    return static_cast<TraverseMethod>(method_->currentData().toInt());
}

// Refills the methods for the current shape, keeping the earlier choice if the new list still has
// it, else selecting the first. For example, LogLinear on a round duct becomes LogTchebycheff when
// the duct turns rectangular, since LogLinear is offered only for round ducts. The blocker keeps
// the clear and the refill from emitting.
void TraverseSetupPanel::fillMethods() {
    const QSignalBlocker quiet(method_);
    const int kept = method_->currentData().isValid() ? method_->currentData().toInt() : -1;
    method_->clear();
    std::vector<TraverseMethod> methods{TraverseMethod::LogTchebycheff, TraverseMethod::EqualArea};
    if (shape() == DuctShape::Round) {
        methods.insert(methods.begin(), TraverseMethod::LogLinear);
    }
    for (TraverseMethod each : methods) {
        method_->addItem(QString::fromStdString(methodLabel(shape(), each)),
                         static_cast<int>(each));
    }
    const int index = method_->findData(kept);
    method_->setCurrentIndex(index >= 0 ? index : 0);
}

// The first entry carries no data and stands for the rule's choice. A count chosen before stays
// selected if the shape and method still offer it; otherwise the first entry is selected. A kept
// first entry also ends on the first entry, whether or not findData matches its invalid data.
void TraverseSetupPanel::fillPointCounts() {
    const QSignalBlocker quiet(points_);
    const QVariant kept = points_->currentData();
    points_->clear();
    points_->addItem(QStringLiteral("the rule's choice"));
    for (int count : pointCountsOf(shape(), method())) {
        points_->addItem(QString::number(count), count);
    }
    const int index = points_->findData(kept);
    points_->setCurrentIndex(index >= 0 ? index : 0);
}

void TraverseSetupPanel::shapeChanged() {
    const bool round = shape() == DuctShape::Round;
    diameter_->setVisible(round);
    diameterLabel_->setVisible(round);
    for (QWidget* widget :
         {static_cast<QWidget*>(width_), static_cast<QWidget*>(height_),
          static_cast<QWidget*>(widthLabel_), static_cast<QWidget*>(heightLabel_)}) {
        widget->setVisible(!round);
    }
    {
        // Blocked so the range and value changes do not emit. The shape handler emits planChanged
        // once afterwards.
        const QSignalBlocker quiet(lines_);
        if (round) {
            // Round ducts take 2 or 3 lines, defaulting to 2. The special text is cleared because
            // a spin box shows it at its minimum, and 2 would otherwise read as the rule's choice.
            lines_->setRange(2, 3);
            lines_->setSpecialValueText(QString());
            lines_->setValue(kRoundLinesDefault);
        } else {
            // 0 leaves the number of ports to the rule.
            lines_->setRange(0, kMostPorts);
            lines_->setSpecialValueText(QStringLiteral("the rule's choice"));
            lines_->setValue(0);
        }
    }
    // Methods are filled before point counts, since the counts depend on the method now selected.
    fillMethods();
    fillPointCounts();
}

void TraverseSetupPanel::methodChanged() {
    fillPointCounts();
}

// Converts each length box in place between mm and inches. inches_ records the unit the boxes now
// show and stops a repeated signal from converting twice. The uncertainty figures have no length
// unit and are left as they are.
void TraverseSetupPanel::unitChanged() {
    const bool inches = unit_->currentIndex() == 1;
    if (inches == inches_) {
        return;
    }
    const double factor = inches ? 1.0 / kMillimetresPerInch : kMillimetresPerInch;
    for (QDoubleSpinBox* box :
         {diameter_, width_, height_, offset_, upstream_, downstream_, tolerance_}) {
        const QSignalBlocker quiet(box);
        // The value is read before the maximum or decimals change, since setMaximum clamps and
        // setDecimals rounds the current value. Going from mm to inches, the lower maximum would
        // otherwise cut a large value short.
        const double value = box->value() * factor;
        box->setMaximum(box->maximum() * factor);
        box->setDecimals(inches ? 2 : 1);
        box->setSuffix(inches ? QStringLiteral(" in") : QStringLiteral(" mm"));
        box->setValue(value);
    }
    inches_ = inches;
}

double TraverseSetupPanel::toMm(const QDoubleSpinBox* box) const {
    return inches_ ? box->value() * kMillimetresPerInch : box->value();
}

// Writes a mm figure in the unit shown. The blocker keeps filling the form from a job from
// emitting planChanged.
void TraverseSetupPanel::showMm(QDoubleSpinBox* box, double mm) const {
    const QSignalBlocker quiet(box);
    box->setValue(inches_ ? mm / kMillimetresPerInch : mm);
}

Result<TraverseJob> TraverseSetupPanel::plannedJob() const {
    PlanRequest request;
    request.duct.shape = shape();
    request.duct.diameterMm = toMm(diameter_);
    request.duct.widthMm = toMm(width_);
    request.duct.heightMm = toMm(height_);
    request.duct.portOffsetMm = toMm(offset_);
    // A zero run shows as "not entered" and leaves the optional run unset rather than sending 0
    // mm. Zero is zero in either unit, so the check uses the raw value.
    if (upstream_->value() > 0) {
        request.duct.upstreamMm = toMm(upstream_);
    }
    if (downstream_->value() > 0) {
        request.duct.downstreamMm = toMm(downstream_);
    }
    request.method = method();
    // The first points entry has no data, so request.points stays unset and the rule picks the
    // count.
    if (points_->currentData().isValid()) {
        request.points = points_->currentData().toInt();
    }
    // Zero lines is possible only for rectangular ducts, since round ones range from 2 to 3. It
    // leaves the port count to the rule.
    if (lines_->value() > 0) {
        request.lines = lines_->value();
    }
    UncertaintyInputs uncertainty;
    uncertainty.instrument.percentOfReading = accuracyPercent_->value();
    uncertainty.instrument.offsetMps = accuracyOffset_->value();
    // The percent turns back into a fraction, for example 5 % becomes 0.05.
    uncertainty.methodRelative = methodUncertainty_->value() / kPercent;
    uncertainty.dimensionToleranceMm = toMm(tolerance_);
    // The notes are taken as entered at this moment, and the dwell is in whole seconds.
    return startTraverseJob(request, uncertainty, notes(), dwell_->value());
}

TraverseNotes TraverseSetupPanel::notes() const {
    TraverseNotes notes;
    notes.site = site_->text().toStdString();
    notes.system = system_->text().toStdString();
    notes.technician = technician_->text().toStdString();
    notes.text = text_->toPlainText().toStdString();
    return notes;
}

// Sets the form from a saved job in dependency order. The shape goes first, and shapeChanged
// refills methods and counts. Then the method, then the counts for that method, then the values.
// Every write is blocked, so no signal fires while the form fills. The unit box keeps its current
// setting, and lengths are converted into it.
void TraverseSetupPanel::showJob(const TraverseJob& job) {
    const PlanRequest& request = job.plan.request;
    {
        const QSignalBlocker quiet(shape_);
        shape_->setCurrentIndex(request.duct.shape == DuctShape::Rectangular ? 1 : 0);
    }
    shapeChanged();
    {
        const QSignalBlocker quiet(method_);
        method_->setCurrentIndex(method_->findData(static_cast<int>(request.method)));
    }
    // Counts are refilled for the job's method before the plan's count is looked up in them.
    fillPointCounts();
    {
        const QSignalBlocker quiet(points_);
        // The plan's resolved pointsPerLine is used rather than the request's, so a job planned
        // with the rule's choice reopens showing the count chosen, if the list offers it.
        const int index = points_->findData(job.plan.pointsPerLine);
        points_->setCurrentIndex(index >= 0 ? index : 0);
    }
    {
        const QSignalBlocker quiet(lines_);
        lines_->setValue(job.plan.lines);
    }
    showMm(diameter_, request.duct.diameterMm);
    showMm(width_, request.duct.widthMm);
    showMm(height_, request.duct.heightMm);
    showMm(offset_, request.duct.portOffsetMm);
    showMm(upstream_, request.duct.upstreamMm.value_or(0.0));
    showMm(downstream_, request.duct.downstreamMm.value_or(0.0));
    showMm(tolerance_, job.uncertainty.dimensionToleranceMm);
    for (auto [box, value] :
         {std::pair{accuracyPercent_, job.uncertainty.instrument.percentOfReading},
          std::pair{accuracyOffset_, job.uncertainty.instrument.offsetMps},
          std::pair{methodUncertainty_, job.uncertainty.methodRelative * kPercent}}) {
        const QSignalBlocker quiet(box);
        box->setValue(value);
    }
    {
        const QSignalBlocker quiet(dwell_);
        dwell_->setValue(job.dwellSeconds);
    }
    // These blockers last until the method returns, covering all four note writes.
    const QSignalBlocker quietSite(site_);
    const QSignalBlocker quietSystem(system_);
    const QSignalBlocker quietTechnician(technician_);
    const QSignalBlocker quietText(text_);
    site_->setText(QString::fromStdString(job.notes.site));
    system_->setText(QString::fromStdString(job.notes.system));
    technician_->setText(QString::fromStdString(job.notes.technician));
    text_->setPlainText(QString::fromStdString(job.notes.text));
}

// Every plan input, the unit included. The note fields are left out so they stay editable after a
// point has been read.
QList<QWidget*> TraverseSetupPanel::planFields() const {
    return {shape_,      unit_,      diameter_,        width_,          height_,
            method_,     points_,    lines_,           offset_,         upstream_,
            downstream_, tolerance_, accuracyPercent_, accuracyOffset_, methodUncertainty_,
            dwell_};
}

void TraverseSetupPanel::setPlanLocked(bool locked) {
    for (QWidget* field : planFields()) {
        field->setEnabled(!locked);
    }
}

} // namespace quelm
