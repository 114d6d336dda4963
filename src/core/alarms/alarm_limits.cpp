/*
 * Keeps each alarm limit both as a number and as its field text, and derives one from the other
 * through three edits. Spin and leave go through settle, which clamps the value to a range, keeps
 * a high limit at or above its partner low limit (and a low limit at or below its partner), and
 * rewrites the text with one decimal. Type copies every text but rereads only its own field's
 * number, unclamped. partnerLimit pairs each field with the one half the field count away, so the
 * enum must put each low field exactly that far after its high field.
 */
#include "core/alarms/alarm_limits.h"

#include "core/common/text_numbers.h"
#include "core/common/value_format.h"

#include <algorithm>

namespace quelm {

namespace {

constexpr LimitRange kAirTRange{-10.0f, 140.0f};
constexpr LimitRange kIrTRange{-60.0f, 940.0f};
constexpr LimitRange kAirVRange{0.0f, 5900.0f};
// A typed IRT low limit is held below the high end of the channel.
constexpr LimitRange kIrTLowLeavingRange{-60.0f, 500.0f};

constexpr const char* kLimitFormat = "%.1f";

} // namespace

LimitRange channelRange(LimitField field) {
    switch (field) {
    case LimitField::AirTHigh:
    case LimitField::AirTLow:
        return kAirTRange;
    case LimitField::IrTHigh:
    case LimitField::IrTLow:
        return kIrTRange;
    case LimitField::AirVHigh:
    case LimitField::AirVLow:
        return kAirVRange;
    }
    // A value that no case names gets the air temperature range.
    return kAirTRange;
}

LimitRange leavingRange(LimitField field) {
    return field == LimitField::IrTLow ? kIrTLowLeavingRange : channelRange(field);
}

bool isHighLimit(LimitField field) {
    return field == LimitField::AirTHigh || field == LimitField::IrTHigh ||
           field == LimitField::AirVHigh;
}

LimitField partnerLimit(LimitField field) {
    // With six fields kHalf is 3, so field 1 maps to 4 and field 4 back to 1.
    constexpr std::size_t kHalf = kLimitFieldCount / 2;
    const auto i = static_cast<std::size_t>(field);
    return static_cast<LimitField>(i < kHalf ? i + kHalf : i - kHalf);
}

AlarmLimitSet::AlarmLimitSet() {
    load(defaultAlarmLimitTexts());
}

void AlarmLimitSet::load(const LimitTexts& stored) {
    texts_ = stored;
    for (std::size_t i = 0; i < kLimitFieldCount; ++i) {
        // Stored texts are kept word for word and their numbers are not clamped, so a loaded limit
        // can lie outside its channel range until the field is spun or left.
        limits_[i] = toSinglePrecision(leadingDecimal(texts_[i]));
    }
}

void AlarmLimitSet::spin(LimitField field, int delta) {
    // The step is added in double and rounded to float in settle: 139.95 spun by +1 gives 140.05,
    // which is clamped to 140.0.
    settle(field, static_cast<double>(limit(field)) + delta * kSpinStep, channelRange(field));
}

void AlarmLimitSet::type(LimitField field, const LimitTexts& fieldTexts) {
    texts_ = fieldTexts;
    // The other fields keep their earlier numbers even though their texts have just been replaced.
    limits_[index(field)] = toSinglePrecision(leadingDecimal(text(field)));
}

void AlarmLimitSet::leave(LimitField field, const std::string& fieldText) {
    settle(field, leadingDecimal(fieldText), leavingRange(field));
}

void AlarmLimitSet::settle(LimitField field, double value, LimitRange range) {
    // The clamp comes before the cross-limit rule: a typed IRT low of 700 is first clamped to 500,
    // then lowered to the IRT high if that is 400.
    float settled = std::clamp(toSinglePrecision(value), range.lowest, range.highest);
    const float other = limit(partnerLimit(field));
    if (isHighLimit(field)) {
        settled = std::max(settled, other);
    } else {
        settled = std::min(settled, other);
    }
    limits_[index(field)] = settled;
    // The text is rebuilt from the stored number, so a typed "12.345" shows as "12.3" once the
    // field is left.
    texts_[index(field)] = fmt::printfValue(kLimitFormat, settled);
}

AlarmLimits AlarmLimitSet::limits() const {
    // The highs come first, then the lows, in the order of AlarmLimits' members.
    return AlarmLimits{
        limit(LimitField::AirTHigh), limit(LimitField::IrTHigh), limit(LimitField::AirVHigh),
        limit(LimitField::AirTLow),  limit(LimitField::IrTLow),  limit(LimitField::AirVLow),
    };
}

} // namespace quelm
