/*
 * Parses the traverse options' texts into millimetres, methods and accuracies. Each function
 * returns either a value or a usage failure that shows an example of the expected form. Every
 * parser matches the whole text, ignoring case, against patterns built from one plain decimal. A
 * text that does not match becomes NaN, so a single range or finiteness check gives one error
 * message for both a bad form and a bad value.
 */
#include "cli/traverse_values.h"

#include "core/traverse/traverse_file_words.h"

#include <QRegularExpression>

#include <cmath>

namespace quelm::cli {

namespace {

// A plain decimal: digits with an optional point, no sign, no exponent.
const QString kDecimal = QStringLiteral("(\\d+(?:\\.\\d*)?|\\.\\d+)");
// Because matching ignores case, "MM" and "In" are taken as well.
const QString kUnit = QStringLiteral("(mm|in)");

// Wraps a message as the failure that the Result types carry.
Failure usage(const QString& message) {
    return Status::failure(message.toStdString());
}

QRegularExpressionMatch matchWhole(const QString& pattern, const QString& text) {
    // anchoredPattern makes the match cover the whole text, so " 25mm" or "25mm extra" fail.
    const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern),
                                   QRegularExpression::CaseInsensitiveOption);
    return whole.match(text);
}

// A decimal the pattern matched, in `unit` ("mm" or "in", in any case), as millimetres.
double millimetres(const QString& number, const QString& unit) {
    const double value = number.toDouble();
    // Inches are scaled by kMillimetresPerInch, so "16in" gives 16 times that constant. Any other
    // unit the pattern allows is already millimetres.
    return unit.compare("in", Qt::CaseInsensitive) == 0 ? value * kMillimetresPerInch : value;
}

// NaN fails isfinite, and that is how a text that did not match is rejected. Lengths may be zero
// but duct dimensions may not, and none may exceed kLargestDuctDimensionMm.
bool inRange(double mm, bool zeroAllowed) {
    return std::isfinite(mm) && (zeroAllowed ? mm >= 0.0 : mm > 0.0) &&
           mm <= kLargestDuctDimensionMm;
}

QString largestText() {
    // This limit is shown in messages in millimetres with no decimals, whatever unit was typed.
    return QString::number(kLargestDuctDimensionMm, 'f', 0) + "mm";
}

} // namespace

Result<double> lengthMm(const QString& option, const QString& text) {
    const QRegularExpressionMatch match = matchWhole(kDecimal + kUnit, text);
    const double mm = match.hasMatch() ? millimetres(match.captured(1), match.captured(2)) : NAN;
    if (!inRange(mm, true)) {
        return usage(QString("%1 takes a length with its unit, mm or in, such as 25mm or 1in, "
                             "from 0 to %2.")
                         .arg(option, largestText()));
    }
    return mm;
}

Result<double> diameterMm(const QString& option, const QString& text) {
    const QRegularExpressionMatch match = matchWhole(kDecimal + kUnit, text);
    const double mm = match.hasMatch() ? millimetres(match.captured(1), match.captured(2)) : NAN;
    if (!inRange(mm, false)) {
        return usage(QString("%1 takes the inside diameter with its unit, mm or in, such as "
                             "400mm or 16in, above 0 and up to %2.")
                         .arg(option, largestText()));
    }
    return mm;
}

Result<DuctSize> rectangleMm(const QString& option, const QString& text) {
    // One unit after the second number applies to both sides, so "24x16in" gives two inch values.
    // Because case is ignored, "600X400mm" also matches.
    const QRegularExpressionMatch match = matchWhole(kDecimal + "x" + kDecimal + kUnit, text);
    DuctSize size{.widthMm = NAN, .heightMm = NAN};
    if (match.hasMatch()) {
        size.widthMm = millimetres(match.captured(1), match.captured(3));
        size.heightMm = millimetres(match.captured(2), match.captured(3));
    }
    // Each side is checked on its own, and a failure of either gives the same message.
    if (!inRange(size.widthMm, false) || !inRange(size.heightMm, false)) {
        return usage(QString("%1 takes the inside width and height with their unit, mm or in, "
                             "such as 600x400mm or 24x16in, each above 0 and up to %2.")
                         .arg(option, largestText()));
    }
    return size;
}

Result<TraverseMethod> traverseMethodNamed(const QString& name) {
    // Names are compared with each known word, ignoring case, and the first match wins.
    for (const auto& [method, known] : kTraverseMethodWords) {
        if (name.compare(QLatin1StringView(known), Qt::CaseInsensitive) == 0) {
            return method;
        }
    }
    return usage("Unknown method '" + name + "' (use log-linear, log-tchebycheff or equal-area).");
}

const char* traverseMethodName(TraverseMethod method) {
    return wordOf(kTraverseMethodWords, method);
}

Result<InstrumentAccuracy> instrumentAccuracy(const QString& option, const QString& text) {
    // The offset and its "m/s" are optional: "3%+0.1" gives 3 percent and 0.1 m/s, and "3%" gives
    // an offset of 0. The percent is kept as typed, not divided by 100.
    const QRegularExpressionMatch match =
        matchWhole(kDecimal + "%(?:\\+" + kDecimal + "(?:m/s)?)?", text);
    InstrumentAccuracy accuracy;
    accuracy.percentOfReading = match.hasMatch() ? match.captured(1).toDouble() : NAN;
    // When nothing matched, the second capture is empty and the offset becomes 0, but the NaN
    // percent still fails the check below.
    accuracy.offsetMps = match.captured(2).isEmpty() ? 0.0 : match.captured(2).toDouble();
    if (!std::isfinite(accuracy.percentOfReading) || !std::isfinite(accuracy.offsetMps)) {
        return usage(QString("%1 takes the meter's accuracy as PERCENT%+OFFSET, the offset in "
                             "m/s, such as 3%+0.1 (or 3% without an offset).")
                         .arg(option));
    }
    return accuracy;
}

Result<double> percentageShare(const QString& option, const QString& text) {
    const QRegularExpressionMatch match = matchWhole(kDecimal + "%", text);
    constexpr double kPercent = 100.0;
    // Unlike the accuracy percent, this one is divided by 100: "5%" gives 0.05.
    const double share = match.hasMatch() ? match.captured(1).toDouble() / kPercent : NAN;
    if (!std::isfinite(share)) {
        return usage(QString("%1 takes a percentage with its sign, such as 5%.").arg(option));
    }
    return share;
}

} // namespace quelm::cli
