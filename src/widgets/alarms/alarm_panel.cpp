/*
 * Builds the alarm panel in dialog units: three rows for AirT, IRT and AirV, each with a max and
 * min readout, labels, and high and low limit fields with spin buttons. Spins, edits and focus
 * loss go to the shared AlarmLimitSet, and pushTexts then writes the set's texts back into every
 * field and readout. Alarm flags only trigger a repaint. paintEvent updates the indicator state
 * and starts or stops each indicator's blink timer, and each tick repaints just that indicator.
 */
#include "widgets/alarms/alarm_panel.h"

#include "core/common/channel_descriptors.h"
#include "qt/alarms/alarm_indicators_draw.h"
#include "qt/common/font_row_draw.h"
#include "widgets/alarms/spin_button.h"
#include "widgets/common/numeric_edit.h"
#include "widgets/common/panel_style_qt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace quelm {

namespace {

constexpr FontRow kRowLabelFont{"black ROMAN", -14, 8, 100};
constexpr FontRow kTextFont{"Arial", -14, 0, 500};
constexpr FontRow kLimitFieldFont{"black ROMAN", -12, 0, 100};

// labelEnd is appended to the channel name to form the row label; y is the row's top in dialog
// units.
struct RowLayout {
    Channel channel;
    const char* labelEnd; // after the channel's name, as the panel pads it
    int y;
    LimitField high;
    LimitField low;
};

// The rows share the columns; the labels sit a little lower than the fields.
constexpr RowLayout kRows[] = {
    {AirT, ": ", 0, LimitField::AirTHigh, LimitField::AirTLow},
    {IrT, " :   ", 16, LimitField::IrTHigh, LimitField::IrTLow},
    {AirV, ":", 32, LimitField::AirVHigh, LimitField::AirVLow},
};
// Example: the IRT row at y 16 puts its labels at 18, 9 units high, and its fields at 16, 12 units
// high.
constexpr int kLabelDrop = 2;
constexpr int kLabelHeight = 9;
constexpr int kFieldHeight = 12;

struct Column {
    int x;
    int width;
};

// Each column is an x and width in dialog units, shared by all rows.
constexpr Column kRowLabel{1, 23};
constexpr Column kMaxLabel{26, 16};
constexpr Column kMaxReadout{44, 46};
constexpr Column kMinLabel{92, 13};
constexpr Column kMinReadout{108, 46};
constexpr Column kAlarmHiLabel{155, 29};
constexpr Column kAlarmLowLabel{202, 35};
constexpr Column kHiLimitLabel{256, 26};
constexpr Column kHighField{283, 33};
constexpr Column kLowLimitLabel{318, 32};
constexpr Column kLowField{352, 39};
// A spin button attaches to the right edge of its field, which gives up that width.
constexpr int kSpinWidth = 9;

QRect labelRect(Column column, int rowY) {
    return dialogUnitRect(column.x, rowY + kLabelDrop, column.width, kLabelHeight);
}

QLineEdit* makeReadout(Column column, int rowY, const QFont& font, QWidget* parent) {
    return makePanelReadout(dialogUnitRect(column.x, rowY, column.width, kFieldHeight), font,
                            parent);
}

} // namespace

CAlarmPanel::CAlarmPanel(AlarmLimitSet& limits, QWidget* parent)
    : QWidget(parent), limits_(limits) {
    applyPanelColours(*this);
    resize(sizeHint());
    // Rows are built before pushTexts, which dereferences every readout and field pointer; those
    // start null.
    for (std::size_t row = 0; row < std::size(kRows); ++row) {
        buildRow(row);
    }
    // Each timer captures its own indicator, so a tick repaints only that indicator.
    for (std::size_t i = 0; i < kIndicatorCount; ++i) {
        const auto indicator = static_cast<Indicator>(i);
        connect(&blinkTimers_[i], &QTimer::timeout, this,
                [this, indicator] { blinkTick(indicator); });
    }
    pushTexts();
}

void CAlarmPanel::buildRow(std::size_t row) {
    const RowLayout& layout = kRows[row];
    const int y = layout.y;
    const QFont textFont = fontFromRow(kTextFont);
    const QFont fieldFont = fontFromRow(kLimitFieldFont);

    // Example: AirV's row label is the channel's described name followed by ":".
    const std::string label = std::string(describe(layout.channel).name) + layout.labelEnd;
    makePanelLabel(label.c_str(), labelRect(kRowLabel, y), fontFromRow(kRowLabelFont), this);
    makePanelLabel("Max", labelRect(kMaxLabel, y), textFont, this);
    maxReadouts_[row] = makeReadout(kMaxReadout, y, textFont, this);
    makePanelLabel("Min", labelRect(kMinLabel, y), textFont, this);
    minReadouts_[row] = makeReadout(kMinReadout, y, textFont, this);
    makePanelLabel("Alarm Hi", labelRect(kAlarmHiLabel, y), textFont, this);
    makePanelLabel("Alarm Low", labelRect(kAlarmLowLabel, y), textFont, this);
    makePanelLabel("Hi Limit", labelRect(kHiLimitLabel, y), textFont, this);
    makePanelLabel("Low Limit", labelRect(kLowLimitLabel, y), textFont, this);

    for (const auto& [field, column] :
         {std::pair{layout.high, kHighField}, std::pair{layout.low, kLowField}}) {
        auto* edit = new CNumericEdit(this);
        // The edit gives up kSpinWidth to its spin button. The high field's 33 units become a
        // 24-unit edit at 283 and a spin at 307; the low field's 39 become 30 and a spin at 382.
        edit->setGeometry(dialogUnitRect(column.x, y, column.width - kSpinWidth, kFieldHeight));
        edit->setFont(fieldFont);
        auto* spin = new CSpinButton(this);
        spin->setGeometry(
            dialogUnitRect(column.x + column.width - kSpinWidth, y, kSpinWidth, kFieldHeight));
        // The buddy link makes Up and Down in the edit emit the same steps as the arrows.
        spin->setBuddy(edit);
        fields_[index(field)] = edit;
        spins_[index(field)] = spin;
        // connectField looks the edit and spin up through the arrays, so they are filled first.
        connectField(field);
    }
}

void CAlarmPanel::connectField(LimitField field) {
    CNumericEdit* edit = limitField(field);
    // Every path changes the limit set first, then pushTexts shows the set's texts, which may
    // differ from what was typed.
    connect(spinButton(field), &CSpinButton::stepped, this, [this, field](int delta) {
        limits_.spin(field, delta);
        pushTexts();
    });
    // textEdited fires only for user edits, not for setText in pushTexts, and it passes all six
    // field texts.
    connect(edit, &QLineEdit::textEdited, this, [this, field] {
        limits_.type(field, fieldTexts());
        pushTexts();
    });
    // On focus loss only this field's own text is handed over.
    connect(edit, &CNumericEdit::focusLeft, this, [this, field, edit] {
        limits_.leave(field, edit->text().toStdString());
        pushTexts();
    });
}

QSize CAlarmPanel::sizeHint() const {
    return QSize(dialogUnitsToPixels(kWidthUnits), dialogUnitsToPixels(kHeightUnits));
}

void CAlarmPanel::showExtremes(const ExtremeTexts& texts) {
    extremes_ = texts;
    pushTexts();
}

void CAlarmPanel::alarmFlagsChanged(const AlarmFlags& flags) {
    flags_ = flags;
    update();
}

// Texts are collected in LimitField index order, the order the limit set's texts use.
LimitTexts CAlarmPanel::fieldTexts() const {
    LimitTexts texts;
    for (std::size_t i = 0; i < kLimitFieldCount; ++i) {
        texts[i] = fields_[i]->text().toStdString();
    }
    return texts;
}

void CAlarmPanel::pushTexts() {
    // Both arrays follow the kRows order AirT, IRT, AirV, so row indexes match.
    const std::string* maxima[] = {&extremes_.airTMax, &extremes_.irTMax, &extremes_.airVMax};
    const std::string* minima[] = {&extremes_.airTMin, &extremes_.irTMin, &extremes_.airVMin};
    for (std::size_t row = 0; row < std::size(kRows); ++row) {
        showText(*maxReadouts_[row], *maxima[row]);
        showText(*minReadouts_[row], *minima[row]);
    }
    for (std::size_t i = 0; i < kLimitFieldCount; ++i) {
        showText(*fields_[i], limits_.texts()[i]);
    }
}

void CAlarmPanel::paintEvent(QPaintEvent*) {
    // Indicator state is updated from the flags before the timers are checked against it.
    indicators_.paint(flags_);
    for (std::size_t i = 0; i < kIndicatorCount; ++i) {
        QTimer& timer = blinkTimers_[i];
        if (!indicators_.timerRunning(static_cast<Indicator>(i))) {
            timer.stop();
        } else if (!timer.isActive()) {
            // A running blink keeps its rhythm through the repaints it causes.
            timer.start(kBlinkPeriodMs);
        }
    }
    QPainter painter(this);
    drawAlarmIndicators(painter, indicators_);
}

// Only the ticking indicator's rectangle is repainted, which runs paintEvent again.
void CAlarmPanel::blinkTick(Indicator indicator) {
    indicators_.tick(indicator);
    update(indicatorRect(indicator));
}

} // namespace quelm
