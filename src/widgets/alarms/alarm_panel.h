#pragma once
// The alarm and extremes panel: per channel AirT, IRT and AirV the highest and
// lowest reading seen, the high and low alarm indicators, and the two limit
// fields with their spin buttons.

#include "core/alarms/alarm_indicators.h"
#include "core/alarms/alarm_limits.h"
#include "core/alarms/alarm_monitor.h"

#include <QTimer>
#include <QWidget>

#include <array>

class QLineEdit;

namespace quelm {

class CNumericEdit;
class CSpinButton;

class CAlarmPanel : public QWidget, public AlarmView {
    Q_OBJECT
public:
    // Template size in dialog units.
    static constexpr int kWidthUnits = 431;
    static constexpr int kHeightUnits = 47;

    // Shows the six limits and changes them as the user spins, types and
    // leaves the fields; the limits belong to the document.
    explicit CAlarmPanel(AlarmLimitSet& limits, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // AlarmView: the alarm monitor's side.
    void showExtremes(const ExtremeTexts& texts) override;
    void alarmFlagsChanged(const AlarmFlags& flags) override;

    // What the close of the main window writes to the settings file.
    const LimitTexts& limitTexts() const { return limits_.texts(); }

    CNumericEdit* limitField(LimitField field) const { return fields_[index(field)]; }
    CSpinButton* spinButton(LimitField field) const { return spins_[index(field)]; }
    // Read-outs by channel AirT, IRT, AirV.
    QLineEdit* maxReadout(std::size_t row) const { return maxReadouts_[row]; }
    QLineEdit* minReadout(std::size_t row) const { return minReadouts_[row]; }
    const QTimer& blinkTimer(Indicator indicator) const {
        return blinkTimers_[static_cast<std::size_t>(indicator)];
    }

    // One tick of an indicator's 100 ms blink timer.
    void blinkTick(Indicator indicator);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static std::size_t index(LimitField field) { return static_cast<std::size_t>(field); }
    void buildRow(std::size_t row);
    void connectField(LimitField field);
    LimitTexts fieldTexts() const;
    // Extreme texts into the read-outs and limit texts into the fields.
    void pushTexts();

    AlarmLimitSet& limits_;
    ExtremeTexts extremes_;
    AlarmFlags flags_;
    AlarmIndicators indicators_;
    std::array<QTimer, kIndicatorCount> blinkTimers_;

    std::array<CNumericEdit*, kLimitFieldCount> fields_{};
    std::array<CSpinButton*, kLimitFieldCount> spins_{};
    std::array<QLineEdit*, 3> maxReadouts_{};
    std::array<QLineEdit*, 3> minReadouts_{};
};

} // namespace quelm
