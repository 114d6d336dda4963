#pragma once
// The values the traverse commands take: lengths with their unit, a duct's size, a method's
// name, the meter's accuracy and a percentage. Each reader gives the value or the message of
// the usage error, naming the option as the user types it.

#include "core/common/status.h"
#include "core/traverse/traverse_plan.h"
#include "core/traverse/traverse_result.h"

#include <QString>

namespace quelm::cli {

// The largest inside dimension taken, in millimetres: 100 m.
inline constexpr double kLargestDuctDimensionMm = 100000.0;

struct DuctSize {
    double widthMm = 0.0;
    double heightMm = 0.0;
};

// A length with its unit, mm or in ("25mm", "1.5in"), from 0 to kLargestDuctDimensionMm, in
// millimetres; a number without a unit is refused, as millimetres and inches are both in use.
Result<double> lengthMm(const QString& option, const QString& text);
// A round duct's inside diameter, above 0 ("400mm", "16in").
Result<double> diameterMm(const QString& option, const QString& text);
// A rectangular duct's inside width and height with one unit ("600x400mm", "24x16in"), each
// above 0.
Result<DuctSize> rectangleMm(const QString& option, const QString& text);

// "log-linear", "log-tchebycheff" or "equal-area", in any case.
Result<TraverseMethod> traverseMethodNamed(const QString& name);
// The name a method is typed and printed with, the word the traverse file writes.
const char* traverseMethodName(TraverseMethod method);

// The meter's accuracy as ±(PERCENT % of reading + OFFSET m/s): "3%+0.1", "3%+0.1m/s" or
// "3%" (no offset).
Result<InstrumentAccuracy> instrumentAccuracy(const QString& option, const QString& text);
// A percentage with its sign ("5%", "2.5%") as a share (0.05, 0.025).
Result<double> percentageShare(const QString& option, const QString& text);

} // namespace quelm::cli
