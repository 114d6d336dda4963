/*
 * Simulates the meter's state: pressKey changes modes, and measure takes one drifted reading,
 * folds it into any running max/min or average, picks what each display shows and packs it with
 * matching flags into FrameFields. The main value is built in three steps: liveMain gives the
 * quantity in base units, shownMainBase swaps in a hold, max/min or average, and shownMain
 * converts to the chosen unit. Area editing replaces the main value with an area code while the
 * readings keep running.
 */
#include "virtual_meter/meter_model.h"

#include "core/common/value_format.h"
#include "core/meter/velocity_units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quelm::vmeter {

namespace {

using frame::kAreaLeadingZero1;
using frame::kAreaLeadingZero2;
using frame::kAreaLeadingZero3;
// The place of each area digit in hundredths of a square foot, cursor 0 first: 1000 is the tens
// digit and 1 the hundredths, so 150 is 1.50 ft².
constexpr int kDigitPlaces[MeterModel::kAreaDigits] = {1000, 100, 10, 1};
constexpr int kDigitBase = 10;

// offset + value, nudged up until the meter's own subtraction of the offset
// gives back at least the value: 2000 + 0.1 in single precision falls short of
// 0.1 and would show "0.100" instead of "00.10".
float withOffset(float offset, float value) {
    float code = offset + value;
    // Loops until float rounding no longer loses the value; each nextafter moves code up by one
    // representable float.
    while (code - offset < value) {
        code = std::nextafter(code, std::numeric_limits<float>::infinity());
    }
    return code;
}

} // namespace

void Extremes::add(float value) {
    // The first value after a reset sets both max and min, so neither keeps its zero default.
    max = seen ? std::max(max, value) : value;
    min = seen ? std::min(min, value) : value;
    seen = true;
}

MeterModel::MeterModel(std::uint32_t seed, Drift drift) : drift_(seed, drift) {}

float MeterModel::areaMainValue(int hundredths) {
    const float value = static_cast<float>(hundredths) / 100.0f;
    // Zero or less gives the kAreaZeroPoint2 code; 1000 and up (10.00 ft² or more) is sent as it
    // is; 150 (1.50) takes the one-zero offset and 5 (0.05) the three-zero one.
    if (hundredths <= 0) {
        return frame::kAreaZeroPoint2;
    }
    if (hundredths >= kDigitPlaces[0]) {
        return value;
    }
    if (hundredths >= kDigitPlaces[1]) {
        return withOffset(kAreaLeadingZero1, value);
    }
    if (hundredths >= kDigitPlaces[2]) {
        return withOffset(kAreaLeadingZero2, value);
    }
    return withOffset(kAreaLeadingZero3, value);
}

void MeterModel::switchOn() {
    // A second switch-on is ignored. The quantity, velocity unit, temperature unit and area value
    // are kept; only the modes are cleared.
    if (on_) {
        return;
    }
    on_ = true;
    endMainModes();
    upperShown_ = ExtremeShown::Off;
    upperHeld_.reset();
    irMode_ = false;
    areaEditing_ = false;
}

void MeterModel::pressKey(MeterKey key, bool doubleClick) {
    // A meter that is off ignores every key but PowerOff.
    if (!on_) {
        if (key == MeterKey::PowerOff) {
            switchOn();
        }
        return;
    }
    const Readings& now = drift_.current();
    switch (key) {
    case MeterKey::UpperMaxMin:
        if (areaEditing_ && !doubleClick) {
            stepAreaDigit(+1);
        } else if (doubleClick) {
            upperShown_ = ExtremeShown::Off;
        } else {
            if (upperShown_ == ExtremeShown::Off) {
                // Entering max/min restarts the record from the present reading, so the first MAX
                // shown is the temperature at the press.
                upperExtremes_ = {};
                upperExtremes_.add(now.airT);
            }
            upperShown_ = nextExtreme(upperShown_);
        }
        break;
    case MeterKey::LowerMaxMin:
        if (areaEditing_ && !doubleClick) {
            stepAreaDigit(-1);
        } else if (doubleClick) {
            lowerShown_ = ExtremeShown::Off;
        } else {
            if (lowerShown_ == ExtremeShown::Off) {
                lowerExtremes_ = {};
                lowerExtremes_.add(liveMain(now));
            }
            lowerShown_ = nextExtreme(lowerShown_);
        }
        break;
    case MeterKey::Average:
        // A single press restarts averaging from an empty sum even while it already runs; a
        // double-click stops and clears it.
        averaging_ = !doubleClick;
        averageSum_ = 0.0;
        averageCount_ = 0;
        break;
    case MeterKey::UpperHold:
        // A single press on a held display releases it, so single presses toggle the hold.
        if (doubleClick || upperHeld_) {
            upperHeld_.reset();
        } else {
            // Freezes what the upper display shows, a recorded max or min included, kept in
            // Celsius so a later C/F switch still converts it.
            upperHeld_ = shownUpperBase(now.airT);
        }
        break;
    case MeterKey::LowerHold:
        // Unlike HOLDUP, a double-click toggles here just as a single press does.
        if (lowerHeld_) {
            lowerHeld_.reset();
        } else {
            lowerHeld_ = shownMainBase(liveMain(now));
        }
        break;
    case MeterKey::IrTemp:
        toggleIrMode();
        break;
    case MeterKey::Units:
        if (doubleClick) {
            fahrenheit_ = !fahrenheit_;
        } else {
            cycleUnits();
        }
        break;
    case MeterKey::Area:
        if (doubleClick) {
            areaEditing_ = false;
        } else if (!areaEditing_) {
            areaEditing_ = true;
            areaCursor_ = 0;
        } else if (areaCursor_ + 1 < kAreaDigits) {
            ++areaCursor_;
        } else {
            areaEditing_ = false; // past the last digit: the area is set
        }
        break;
    case MeterKey::PowerOff:
        on_ = false;
        break;
    }
}

ExtremeShown MeterModel::nextExtreme(ExtremeShown shown) {
    return shown == ExtremeShown::Max ? ExtremeShown::Min : ExtremeShown::Max;
}

void MeterModel::endMainModes() {
    lowerShown_ = ExtremeShown::Off;
    lowerHeld_.reset();
    averaging_ = false;
    averageSum_ = 0.0;
    averageCount_ = 0;
}

void MeterModel::cycleUnits() {
    endMainModes();
    // Runs m/s to knots by stepping the enum, then CFM, CMM and back to m/s; this needs
    // MetresPerSecond to Knots to be consecutive with Knots last.
    if (quantity_ == MainQuantity::Cfm) {
        quantity_ = MainQuantity::Cmm;
    } else if (quantity_ == MainQuantity::Cmm) {
        quantity_ = MainQuantity::Velocity;
        velocityUnit_ = MetresPerSecond;
    } else if (velocityUnit_ == Knots) {
        quantity_ = MainQuantity::Cfm;
    } else {
        velocityUnit_ = static_cast<VelocityUnit>(velocityUnit_ + 1);
    }
}

void MeterModel::toggleIrMode() {
    endMainModes();
    irMode_ = !irMode_;
}

void MeterModel::stepAreaDigit(int delta) {
    // Steps one digit with wrap and no carry: 150 at cursor 0 has digit 0; +1 gives 1150 (11.50
    // ft²), -1 gives digit 9, so 9150.
    const int place = kDigitPlaces[areaCursor_];
    const int digit = areaHundredths_ / place % kDigitBase;
    const int stepped = (digit + delta + kDigitBase) % kDigitBase;
    areaHundredths_ += (stepped - digit) * place;
}

float MeterModel::liveMain(const Readings& r) const {
    if (irMode_) {
        return r.irT;
    }
    switch (quantity_) {
    case MainQuantity::Cfm:
        // CFM is ft² times m/s turned into ft/min; CMM is m² times m/s times 60 seconds.
        return areaFt2() * r.airV * kFeetPerMinutePerMetrePerSecond;
    case MainQuantity::Cmm:
        return areaM2() * r.airV * kSecondsPerMinute;
    case MainQuantity::Velocity:
        break;
    }
    return r.airV;
}

float MeterModel::shownMainBase(float live) const {
    // A hold wins over max/min, which wins over an average; an average with no samples yet shows
    // the live value.
    if (lowerHeld_) {
        return *lowerHeld_;
    }
    if (lowerShown_ != ExtremeShown::Off) {
        return lowerExtremes_.shown(lowerShown_);
    }
    if (averaging_ && averageCount_ > 0) {
        return static_cast<float>(averageSum_ / averageCount_);
    }
    return live;
}

float MeterModel::shownUpperBase(float airT) const {
    if (upperHeld_) {
        return *upperHeld_;
    }
    return upperShown_ == ExtremeShown::Off ? airT : upperExtremes_.shown(upperShown_);
}

float MeterModel::shownTemperature(float celsius) const {
    return fmt::shownTemperature(celsius, fahrenheit_);
}

float MeterModel::shownMain(float base) const {
    if (irMode_) {
        return shownTemperature(base);
    }
    if (quantity_ == MainQuantity::Velocity) {
        // Bases are in m/s; the selected unit's factor converts them.
        return base * kVelocityUnits[velocityUnit_].factor;
    }
    return base;
}

FrameFields MeterModel::measure() {
    const Readings r = drift_.step();
    const float live = liveMain(r);
    // The records and the average take this sample before the displays are worked out, so the
    // frame already includes it.
    if (upperShown_ != ExtremeShown::Off) {
        upperExtremes_.add(r.airT);
    }
    if (lowerShown_ != ExtremeShown::Off) {
        lowerExtremes_.add(live);
    }
    if (averaging_) {
        averageSum_ += live;
        ++averageCount_;
    }

    FrameFields f;
    f.airT = r.airT;
    f.airV = r.airV;
    f.irT = r.irT;
    f.upperValue = shownTemperature(shownUpperBase(r.airT));
    f.upperCount = averaging_ ? static_cast<float>(std::min(averageCount_, kMaxShownCount)) : -1.0f;
    const float shown = shownMain(shownMainBase(live));
    f.mainValue = areaEditing_ ? areaMainValue(areaHundredths_) : shown;
    f.areaFt2 = areaFt2();
    f.areaM2 = areaM2();
    f.areaDigit = areaEditing_ ? areaCursor_ : 0;
    setFlags(f, shown);
    return f;
}

void MeterModel::setFlags(FrameFields& f, float shown) const {
    // A fresh FrameFields has every flag clear, so set only turns bits on here, except the hold
    // and average bits, which are set either way.
    f.set(fahrenheit_ ? frame::kFahrenheit : frame::kCelsius);
    f.set(frame::kPcLink);

    if (areaEditing_) {
        f.set(frame::kAreaMode);
        f.set(frame::kUnitFt2);
    } else if (irMode_) {
        f.set(frame::kIrTemp);
        f.set(fahrenheit_ ? frame::kTempModeF : frame::kTempModeC);
    } else if (quantity_ == MainQuantity::Velocity) {
        f.set(frame::kVel);
        constexpr frame::Bit kUnitBits[] = {frame::kMetresPerSecond, frame::kFeetPerMinute,
                                            frame::kKmPerHour, frame::kMph, frame::kKnots};
        // kUnitBits must list its bits in VelocityUnit order.
        f.set(kUnitBits[velocityUnit_]);
    } else {
        f.set(frame::kFlow);
        f.set(frame::kMetresPerSecond);
        f.set(quantity_ == MainQuantity::Cfm ? frame::kUnitCfm : frame::kUnitCmm);
    }
    // The over-range check uses the converted reading and is skipped while the area code is shown.
    if (!areaEditing_ && shown > kMainDisplayLimit) {
        f.set(frame::kOverRange);
    }

    if (upperShown_ != ExtremeShown::Off) {
        f.set(frame::kUpperRec);
        f.set(upperShown_ == ExtremeShown::Max ? frame::kUpperMax : frame::kUpperMin);
    }
    f.set(frame::kUpperHold, upperHeld_.has_value());
    if (lowerShown_ != ExtremeShown::Off) {
        f.set(frame::kLowerRec);
        f.set(lowerShown_ == ExtremeShown::Max ? frame::kLowerMax : frame::kLowerMin);
    }
    f.set(frame::kLowerHold, lowerHeld_.has_value());
    f.set(frame::kAverage, averaging_);
}

} // namespace quelm::vmeter
