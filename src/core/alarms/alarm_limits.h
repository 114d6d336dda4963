#pragma once
// The six alarm limits of the alarm panel: each a number the alarm rules compare
// against and the text its field shows and the settings file keeps. Spinning,
// typing and leaving a field change them by the rules below; nothing else does.

#include "core/alarms/alarm_rules.h"
#include "core/settings/limit_settings.h"

#include <array>
#include <cstddef>
#include <string>

namespace quelm {

struct LimitRange {
    float lowest;
    float highest;
};

// Range of both limits of the field's channel; the spin buttons keep to it.
LimitRange channelRange(LimitField field);
// Range applied when a field is left: a typed IRT low limit stays at or below 500.
LimitRange leavingRange(LimitField field);

bool isHighLimit(LimitField field);
// The high limit of a low field's channel and the other way round.
LimitField partnerLimit(LimitField field);

class AlarmLimitSet {
public:
    // One click or arrow key moves a limit by this much.
    static constexpr double kSpinStep = 0.1;

    // The settings file's default texts and their numbers.
    AlarmLimitSet();

    // Texts as stored: each kept as it is, its number read from its leading number.
    void load(const LimitTexts& stored);

    // A spin step of +1 or -1: move by a tenth, clamp, apply the cross-limit
    // rule, and show the limit with one decimal.
    void spin(LimitField field, int delta);
    // Each change of a field's text: take over every field's text, then this
    // field's number from its text, not clamped.
    void type(LimitField field, const LimitTexts& fieldTexts);
    // The field loses the focus: its text read, clamped (IRT low to 500), the
    // cross-limit rule applied, shown with one decimal.
    void leave(LimitField field, const std::string& fieldText);

    const LimitTexts& texts() const { return texts_; }
    const std::string& text(LimitField field) const { return texts_[index(field)]; }
    float limit(LimitField field) const { return limits_[index(field)]; }
    // The numbers the alarm rules use, in the shown units.
    AlarmLimits limits() const;

private:
    static std::size_t index(LimitField field) { return static_cast<std::size_t>(field); }
    void settle(LimitField field, double value, LimitRange range);

    std::array<float, kLimitFieldCount> limits_{};
    LimitTexts texts_;
};

} // namespace quelm
