/*
 * Builds the real-time graph panel's controls at fixed places: five channel buttons, a Y Axis
 * button, labels and four readouts. The channel buttons and the Y axis choice change the
 * GraphChannels and YScale it shares with its owner, then emit graphChanged so the graph can be
 * redrawn. refreshReadouts rewrites all four readouts together, from the recording's readouts plus
 * the battery text kept here. A Y axis choice is also written to the settings, and a failed write
 * is reported through settingsNotSaved instead of being undone.
 */
#include "widgets/realtime/graph_bar.h"

#include "qt/common/font_row_draw.h"
#include "widgets/common/panel_style_qt.h"
#include "widgets/realtime/y_axis_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quelm {

namespace {

// Every control but the "Real-Time Graph" label, which keeps the panel's font.
constexpr FontRow kControlFont{"Arial", -14, 0, 500};

// One channel button: its command, plus its left edge and width in dialog units. All the buttons
// share kButtonTop and kButtonHeight.
struct ButtonRow {
    ChannelButton button;
    int x;
    int width;
};

constexpr int kButtonTop = 13;
constexpr int kButtonHeight = 14;
// The buttons run left to right from x = 0. Flow ends at 48 + 18 = 66, which leaves a 2-unit gap
// before Combine at 68. Combine ends at 68 + 30 = 98, where the Y Axis button starts.
constexpr ButtonRow kChannelButtons[] = {
    {ChannelButton::AirT, 0, 16},  {ChannelButton::IrT, 16, 16},     {ChannelButton::AirV, 32, 16},
    {ChannelButton::Flow, 48, 18}, {ChannelButton::Combine, 68, 30},
};
// channelButton() looks a button up by the enum's value, while the loop stores row i at index i.
// So the rows must stay in the enum's order as well as match its count.
static_assert(std::size(kChannelButtons) == kChannelButtonCount);

// The object name lets a readout be found by name.
QLineEdit* makeReadout(const char* name, QRect rect, const QFont& font, QWidget* parent) {
    QLineEdit* readout = makePanelReadout(rect, font, parent);
    readout->setObjectName(name);
    return readout;
}

} // namespace

CGraphBar::CGraphBar(const RecordingControl& recording, GraphChannels& channels, YScale& yScale,
                     const SettingsFile& settings, QWidget* parent)
    : QWidget(parent), recording_(recording), channels_(channels), yScale_(yScale),
      settings_(settings) {
    applyPanelColours(*this);
    resize(sizeHint());
    const QFont font = fontFromRow(kControlFont);

    auto* title = new QLabel("Real-Time Graph", this);
    title->setGeometry(dialogUnitRect(161, 0, 60, 8));
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    for (std::size_t i = 0; i < std::size(kChannelButtons); ++i) {
        const ButtonRow& row = kChannelButtons[i];
        auto* button = new QPushButton(channelButtonName(row.button), this);
        button->setGeometry(dialogUnitRect(row.x, kButtonTop, row.width, kButtonHeight));
        button->setFont(font);
        // None of these buttons becomes the default button that Enter presses while it has focus
        // in a dialog.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this,
                [this, which = row.button] { pressChannelButton(which); });
        channelButtons_[i] = button;
    }
    yAxis_ = new QPushButton("Y Axis", this);
    yAxis_->setGeometry(dialogUnitRect(98, kButtonTop, 30, kButtonHeight));
    yAxis_->setFont(font);
    yAxis_->setAutoDefault(false);
    connect(yAxis_, &QPushButton::clicked, this, &CGraphBar::openYAxisDialog);

    makePanelLabel("Battery Level", dialogUnitRect(132, 15, 44, 9), font, this);
    battery_ = makeReadout("batteryLevel", dialogUnitRect(178, 14, 37, 12), font, this);
    makePanelLabel("Start Time", dialogUnitRect(1, 33, 35, 11), font, this);
    startTime_ = makeReadout("startTime", dialogUnitRect(36, 32, 92, 12), font, this);
    makePanelLabel("Sample Rate", dialogUnitRect(132, 33, 43, 11), font, this);
    sampleRate_ = makeReadout("sampleRate", dialogUnitRect(177, 32, 37, 12), font, this);
    makePanelLabel("Sec", dialogUnitRect(215, 32, 15, 12), font, this);
    makePanelLabel("DataNo.", dialogUnitRect(237, 33, 27, 8), font, this);
    dataNo_ = makeReadout("dataNo", dialogUnitRect(264, 32, 34, 12), font, this);
}

QSize CGraphBar::sizeHint() const {
    return QSize(dialogUnitsToPixels(kWidthUnits), dialogUnitsToPixels(kHeightUnits));
}

QPushButton* CGraphBar::channelButton(ChannelButton button) const {
    // There is no bounds check, so the value must be below kChannelButtonCount.
    return channelButtons_[static_cast<std::size_t>(button)];
}

void CGraphBar::showBattery(const std::string& text) {
    // The battery text is not part of the recording's readouts, so it is stored here and shown
    // again on every refresh.
    batteryText_ = text;
    refreshReadouts();
}

void CGraphBar::refreshReadouts() {
    const RecordingReadouts& readouts = recording_.readouts();
    showText(*startTime_, readouts.startTime);
    showText(*dataNo_, readouts.dataNo);
    showText(*battery_, batteryText_);
    showText(*sampleRate_, readouts.sampleRate);
}

void CGraphBar::pressChannelButton(ChannelButton button) {
    channels_.press(button);
    emit graphChanged();
}

void CGraphBar::openYAxisDialog() {
    // The dialog starts from the indices saved in the settings, not from the current yScale_.
    CYAxisDialog dialog(readYAxisIndices(settings_), this);
    // Fit is offered only when a fit source has been set.
    if (fitSource_) {
        dialog.offerFit(fitSource_());
    }
    // Cancel leaves the scale and the settings unchanged.
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    applyYAxis(dialog.selection());
}

void CGraphBar::applyYAxis(YAxisIndices chosen) {
    // The scale changes and the graph is told to redraw before the save, so a failed save still
    // leaves the new axis in use.
    applyYAxisSelection(yScale_, chosen);
    emit graphChanged();
    if (const Status saved = writeYAxisIndices(settings_, chosen); !saved.ok()) {
        emit settingsNotSaved(QString::fromStdString(saved.reason()));
    }
}

} // namespace quelm
