#pragma once
// The state of a virtual meter: readings that wander plausibly, the modes its
// nine keys set, and the frame that shows one measurement.
//
// The keys do what a handheld thermo-anemometer's keys do:
// - "MAX/MINUP" cycles the upper display through MAX and MIN of the air
//   temperature since the first press; its double-click leaves max/min.
//   While the area is edited it raises the digit under the cursor.
// - "MAXMIND" does the same for the main display's quantity; while the area
//   is edited it lowers the digit under the cursor.
// - "AVG" starts averaging the main display's quantity (the upper count shows
//   how many samples); its double-click stops.
// - "HOLDUP" and "HOLDD" freeze the upper and the main display; "HOLDUP"'s
//   double-click releases the upper one.
// - "IRT" switches the main display to the infrared surface temperature and back.
// - "UNITS" cycles m/s, ft/min, km/h, MPH, knots, CFM, CMM; its double-click
//   switches the temperature unit between C and F.
// - "AREA" enters area editing at the first digit and moves the cursor on;
//   pressed on the last digit, or double-clicked, it leaves area editing. The
//   area is kept in square feet as four digits "dd.dd".
// - "POWEROFF" switches the meter off, and a meter that is off back on with
//   every mode cleared.
// Changing what the main display shows ("UNITS", "IRT") ends the main
// display's max/min, average and hold, whose values would no longer fit.

#include "virtual_meter/frame_encoder.h"
#include "virtual_meter/reading_drift.h"

#include "core/meter/meter_keys.h"
#include "core/meter/meter_reading.h"

#include <cstdint>
#include <optional>

namespace quelm::vmeter {

enum class MainQuantity { Velocity, Cfm, Cmm };
enum class ExtremeShown { Off, Max, Min };

// Running maximum and minimum since the mode was entered.
struct Extremes {
    float max = 0.0f;
    float min = 0.0f;
    bool seen = false;

    void add(float value);
    float shown(ExtremeShown which) const { return which == ExtremeShown::Min ? min : max; }
};

class MeterModel {
public:
    static constexpr int kDefaultAreaHundredths = 150; // 1.50 square feet
    static constexpr std::uint8_t kAreaDigits = 4;
    static constexpr float kSquareMetresPerSquareFoot = 0.09290304f;
    static constexpr int kMaxShownCount = 99;
    static constexpr float kMainDisplayLimit = 9999.0f; // above it the meter shows "+OL"

    explicit MeterModel(std::uint32_t seed = 1, Drift drift = Drift::Wander);

    void pressKey(MeterKey key, bool doubleClick);
    bool isOn() const { return on_; }

    // Takes one measurement and returns the frame that shows it.
    FrameFields measure();
    // Puts the probe in a simulated duct (ReadingDrift::placeProbe), or takes it out.
    void placeProbe(std::optional<ProbeSpot> spot) { drift_.placeProbe(spot); }

    bool irMode() const { return irMode_; }
    float areaFt2() const { return static_cast<float>(areaHundredths_) / 100.0f; }
    float areaM2() const { return areaFt2() * kSquareMetresPerSquareFoot; }

    // The main value code for an area of "dd.dd" square feet: the thousands
    // tell how many leading zeros the display shows.
    static float areaMainValue(int hundredths);

private:
    // The Power key on a meter that is off: on again, every mode cleared.
    void switchOn();
    void cycleUnits();
    void toggleIrMode();
    void stepAreaDigit(int delta);
    void endMainModes();
    static ExtremeShown nextExtreme(ExtremeShown shown);
    // The main display's quantity in Celsius, m/s, CFM or CMM: live, then as
    // max/min or average show it.
    float liveMain(const Readings& r) const;
    float shownMainBase(float live) const;
    float shownUpperBase(float airT) const;
    float shownTemperature(float celsius) const;
    float shownMain(float base) const;
    void setFlags(FrameFields& f, float shown) const;

    ReadingDrift drift_;
    bool on_ = true;
    MainQuantity quantity_ = MainQuantity::Velocity;
    VelocityUnit velocityUnit_ = MetresPerSecond;
    bool fahrenheit_ = false;
    bool irMode_ = false;
    bool areaEditing_ = false;
    std::uint8_t areaCursor_ = 0;
    int areaHundredths_ = kDefaultAreaHundredths;

    ExtremeShown upperShown_ = ExtremeShown::Off;
    Extremes upperExtremes_;
    std::optional<float> upperHeld_; // Celsius
    ExtremeShown lowerShown_ = ExtremeShown::Off;
    Extremes lowerExtremes_;
    std::optional<float> lowerHeld_; // main quantity
    bool averaging_ = false;
    double averageSum_ = 0.0;
    int averageCount_ = 0;
};

} // namespace quelm::vmeter
