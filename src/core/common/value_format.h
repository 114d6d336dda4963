#pragma once
// The one home of the rules that turn channel values into shown text.
// One- and two-decimal read-outs are cut, not rounded: half a unit of the last
// shown digit is taken off before printf-style formatting.

#include "core/common/channels.h"
#include "core/common/local_time.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace quelm::fmt {

// Shown instead of a value that holds no reading.
inline constexpr const char* kMissing = "----";

// printf-style formatting of one value (a float is widened to double first).
// A value that is not finite gives kMissing: no text shows "nan" or "inf".
std::string printfValue(const char* format, double value);
std::string printfInt(const char* format, int value);

// The height a graph plots a stored value at: temperatures in the shown unit,
// AirT rounded to a tenth (halves away from zero) and IRT cut to a tenth, AirV
// in the shown unit and cut to a tenth unless in m/s, CFM and CMM as stored.
// No reading (and anything that is not a number) stays at kNoData or below
// is raised to it, so its line leaves the plot at the bottom.
double plottedValue(Channel channel, float stored, bool inFahrenheit, float velocityFactor);

// Celsius to Fahrenheit with single-precision constants, as the meter computes it.
float toFahrenheit(float celsius);
// A stored Celsius value in the shown temperature unit.
float shownTemperature(float celsius, bool inFahrenheit);

// Moves a value half a unit toward zero when it is beyond that half unit.
double cutTowardZero(double value, double halfUnit);
// Takes half a unit off a value above that half unit; others stay.
double cutPositive(double value, double halfUnit);

// Saturating truncation toward zero to a 32-bit integer: NaN gives 0, values
// beyond the range give its ends.
int truncToInt(double value);

// Read-out numbers without units; kMissing when the stored value is no reading.
std::string airTemperatureText(float celsius, bool inFahrenheit); // "%.1f"
std::string irTemperatureText(float celsius, bool inFahrenheit);  // "%.1f", cut toward zero
std::string airVelocityText(float metresPerSecond,
                            float velocityFactor); // "%.2f" m/s, else cut "%.1f"
std::string flowText(float value); // "%.3f" < 10, "%.2f" < 100, "%.1f" < 1000, else "%.0f"

// The number of any channel as the read-outs and every export show it: the text above
// of its channel (AirT, IRT, AirV, or the flow's for CFM and CMM), without a unit.
std::string channelValueText(Channel channel, float stored, bool inFahrenheit,
                             float velocityFactor);

// Printf format of the flow ladder for a value of 0 or more.
const char* flowFormat(float value);

// The number of any channel as the meter measured it, for the plain exports: in the shown
// unit (stored x 1.8 + 32 in Fahrenheit, stored x the velocity factor), rounded to the
// nearest step of the meter's resolution, halves away from zero, never cut. The
// resolution is what the meter's display gives: a tenth for temperatures in either unit; a
// hundredth in m/s (factor 1.0) and a tenth in the other velocity units, whole ft/min from
// 1000 up (when `feetPerMinute`); the flow ladder for CFM and CMM. A value that rounds
// onto the next rung takes that rung's resolution. kMissing when the stored value is no
// reading, as for the read-outs. IRT's over- and under-range marks are values like any
// other: 510.0 and -55.0 in Celsius.
std::string meterResolutionText(Channel channel, float stored, bool inFahrenheit,
                                float velocityFactor, bool feetPerMinute);

// The meter's own display texts.
// "%d" of the value truncated toward zero, cut to its first four characters.
std::string fourDigitText(float value);
// "%d" of the value truncated toward zero; kMissing when it is not finite.
std::string wholeNumberText(float value);
// "%.1f", the last digit cut rather than rounded for positive values.
std::string cutOneDecimalText(float value);
// A flow on the meter's display: the flow ladder with the last shown digit
// cut, four digits from 1000 up.
std::string flowDisplayText(float value);
// A flow cut to the ladder's resolution; negative values stay. Truncation
// saturates, so huge or infinite values cannot overflow.
float quantiseFlow(float value);
// --- The "Graph" window's read-out row -------------------------------------

// Shown in the read-out row for a value that holds no reading.
inline constexpr const char* kLoggerNoReading = "------";
// Characters of a unit text the read-out row keeps. Its values have room for
// far fewer, and a damaged file may hold millions, which would be copied and
// laid out at every move of the pointer.
inline constexpr std::size_t kLoggerReadoutUnitChars = 32;

// One value of a saved record as its read-out row shows it: AirT and IRT with
// the temperature unit text, AirV with the velocity unit text, CFM and CMM
// bare; kLoggerNoReading for temperatures below -100 and for negative AirV,
// CFM and CMM (judged on the stored value, before any unit conversion). Unit
// texts are cut to kLoggerReadoutUnitChars.
std::string loggerReadoutText(Channel channel, float stored, bool inFahrenheit,
                              float velocityFactor, const std::string& tempUnitText,
                              const std::string& velocityUnitText);

// The value of a horizontal grid line of the "Graph" window's graph: "%.2f".
std::string loggerAxisLabelText(double value);

} // namespace quelm::fmt

// ---- Cursor read-out of the live graph (status bar panes 1 and 2) ----

namespace quelm::fmt {

// The two panes while no sample is recorded: "time:", and the channels' labels with
// nine blanks between them ("AirT:         IRT:         AirV: ...").
inline constexpr const char* kCursorTimeBlank = "time:";
std::string cursorValuesBlank();

// "time:" and the moment of a sample (sampleTime), "%H:%M:%S" in local time.
std::string cursorTimeText(CalendarTime sampleTime);

// The values of a sample after their channels' labels, with their units, four blanks
// between the groups. Temperatures take "C" or "F" by the unit flag; the velocity its
// unit text; the flows, named by their units, none.
std::string cursorValuesText(const ChannelValues& values, bool inFahrenheit, float velocityFactor,
                             const std::string& velocityUnitText);

} // namespace quelm::fmt
