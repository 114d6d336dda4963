// The traverse file's reader: the document's duct and method are planned again, and its
// points must be that plan's. What the writer adds for other readers (depths, warnings,
// results) is never read: it follows from the rest.

#include "core/common/local_time.h"
#include "core/common/value_format.h"
#include "core/formats/json_fields.h"
#include "core/formats/json_value.h"
#include "core/traverse/traverse_file.h"
#include "core/traverse/traverse_file_words.h"

#include <array>
#include <cmath>

namespace quelm {

namespace {

constexpr double kPercent = 100.0;
// How far a point's fraction may lie from the plan's: the tables give positions to 0.001.
constexpr double kFractionTolerance = 0.0005;
constexpr const char* kTheFile = "The traverse file";
constexpr const char* kOfTheFile = "The traverse file's ";
// The shape of a local date and time: digits where 'd' is, the other characters as they are.
constexpr std::string_view kLocalTimePattern = "dddd-dd-ddTdd:dd:dd";
// Years of fewer digits are written in fewer, and would not read back.
constexpr int kFirstFourDigitYear = 1000;
constexpr int kMonths = 12;
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;
constexpr int kLastSecond = 59;

// Every failure decodeTraverseFile returns goes through here, so its kind is always Unreadable.
Failure unreadable(std::string sentence) {
    return Status::failure(FailureKind::Unreadable, std::move(sentence));
}

// of("duct") gives "The traverse file's duct ", the start of a sentence about that part.
std::string of(const char* what) {
    return kOfTheFile + std::string(what) + " ";
}

// Gregorian month lengths: 2000 is a leap year, but 2100 is not (divisible by 100, not by 400).
// month must be 1 to 12; the caller's short-circuit checks make sure of that before calling.
int daysInMonth(int year, int month) {
    constexpr std::array<int, kMonths> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// "2026-12-13T08:10:38" in local time, as the writer puts it; nothing for another text or
// for fields that name no day or time.
std::optional<CalendarTime> localTimeOfText(std::string_view text) {
    // Only exactly 19 characters can match, so a trailing zone or fraction of a second fails.
    if (text.size() != kLocalTimePattern.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // Each 'd' slot must hold a digit, and every other slot must equal the pattern's '-', 'T'
        // or ':'.
        if (kLocalTimePattern[i] == 'd' ? !digit : text[i] != kLocalTimePattern[i]) {
            return std::nullopt;
        }
    }
    // Reads `length` characters from `at` as a decimal number. The shape check above makes them
    // digits, so "08" gives 8 and no field can be negative.
    const auto field = [&](std::size_t at, std::size_t length) {
        std::int32_t value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const StartTimeParts parts{.year = field(0, 4),
                               .month = field(5, 2),
                               .day = field(8, 2),
                               .hour = field(11, 2),
                               .minute = field(14, 2),
                               .second = field(17, 2)};
    // Rejects impossible calendar fields: 2025-02-29 fails because 2025 is not a leap year, and
    // 24:00:00 fails on the hour.
    if (parts.year < kFirstFourDigitYear || parts.month < 1 || parts.month > kMonths ||
        parts.day < 1 || parts.day > daysInMonth(parts.year, parts.month) ||
        parts.hour > kLastHour || parts.minute > kLastMinute || parts.second > kLastSecond) {
        return std::nullopt;
    }
    return secondsFromLocalTimeParts(parts);
}

// Nothing when the document is a traverse file of a version this program reads.
std::optional<std::string> formatOrVersionProblem(const JsonValue& root) {
    // A missing format, a non-string format and a different string all give the same "not a
    // traverse file" sentence.
    const JsonValue* format = root.member("format");
    if (format == nullptr || format->string() == nullptr ||
        *format->string() != kTraverseFileFormat) {
        return std::string("This is not a traverse file: its format is not \"") +
               kTraverseFileFormat + "\".";
    }
    const JsonValue* version = root.member("version");
    if (version == nullptr) {
        return kOfTheFile + std::string("version is missing.");
    }
    const double* number = version->number();
    if (number == nullptr || std::trunc(*number) != *number) {
        return kOfTheFile + std::string("version is not a whole number.");
    }
    // Newer versions are refused by name first; 0 or -3 fall to the next branch instead.
    if (*number > kTraverseFileVersion) {
        return std::string(kTheFile) + " is of version " + jsonNumberText(*number) +
               ", written by a newer Quelm; this one reads version " +
               std::to_string(kTraverseFileVersion) + ".";
    }
    if (*number < 1) {
        return kOfTheFile + std::string("version ") + jsonNumberText(*number) +
               " is no version of the traverse file.";
    }
    return std::nullopt;
}

// The tolerance sits in the duct object but belongs to the uncertainty inputs, so it leaves
// through `toleranceMm`. After an unknown shape is noted, duct.shape keeps its default, and the
// dimensions read next follow that default.
Duct readDuct(JsonFields fields, double& toleranceMm) {
    Duct duct;
    const std::string shape = fields.text("shape");
    if (const auto known = valueOfWord(kDuctShapeWords, shape)) {
        duct.shape = *known;
    } else {
        fields.noteOf("shape", quotedText(shape) + " is neither round nor rectangular");
    }
    if (duct.shape == DuctShape::Round) {
        duct.diameterMm = fields.number("diameter_mm");
    } else {
        duct.widthMm = fields.number("width_mm");
        duct.heightMm = fields.number("height_mm");
    }
    // Tolerance and port offset read as 0 when absent. The distances go through numberOrNull,
    // which matches the nulls the writer puts there.
    toleranceMm = fields.numberOr("tolerance_mm", 0.0);
    duct.portOffsetMm = fields.numberOr("port_offset_mm", 0.0);
    duct.upstreamMm = fields.numberOrNull("upstream_mm");
    duct.downstreamMm = fields.numberOrNull("downstream_mm");
    return duct;
}

void readMethod(JsonFields fields, PlanRequest& request) {
    const std::string name = fields.text("name");
    if (const auto known = valueOfWord(kTraverseMethodWords, name)) {
        request.method = *known;
    } else {
        fields.noteOf("name",
                      quotedText(name) + " is none of log-linear, log-tchebycheff and equal-area");
    }
    // The counts are only read here; startTraverseJob later judges whether they make a plan.
    request.points = fields.wholeNumber("points_per_line");
    request.lines = fields.wholeNumber("lines");
}

// Absent instrument figures keep UncertaintyInputs' own defaults. The method figure is stored as a
// percent, so its default is scaled up for numberOr and the result divided back: 7 in the file
// gives 0.07.
UncertaintyInputs readUncertainty(JsonFields& top, double toleranceMm) {
    UncertaintyInputs uncertainty;
    JsonFields instrument = top.objectOrEmpty("instrument", of("instrument"));
    InstrumentAccuracy& accuracy = uncertainty.instrument;
    accuracy.percentOfReading =
        instrument.numberOr("percent_of_reading", accuracy.percentOfReading);
    accuracy.offsetMps = instrument.numberOr("offset_mps", accuracy.offsetMps);
    uncertainty.methodRelative =
        top.numberOr("method_uncertainty_percent", uncertainty.methodRelative * kPercent) /
        kPercent;
    uncertainty.dimensionToleranceMm = toleranceMm;
    return uncertainty;
}

TraverseNotes readNotes(JsonFields fields) {
    TraverseNotes notes;
    notes.site = fields.textOr("site", {});
    notes.system = fields.textOr("system", {});
    notes.technician = fields.textOr("technician", {});
    notes.text = fields.textOr("text", {});
    return notes;
}

// `owner` begins the sentence of a problem: "The traverse file's point 3 has a reading ".
std::vector<TraverseReading> readReadings(const JsonArray& list, const std::string& owner,
                                          JsonProblem& problem) {
    std::vector<TraverseReading> readings;
    readings.reserve(list.size());
    for (const JsonValue& item : list) {
        // Once a problem has been noted anywhere, no further readings are parsed.
        if (problem.found()) {
            break;
        }
        if (item.object() == nullptr) {
            problem.note(owner + "that is not an object.");
            break;
        }
        // Field problems are phrased from owner + "whose ", as in "...has a reading whose time
        // ...".
        JsonFields fields(item, owner + "whose ", problem);
        TraverseReading reading;
        // A bad time is noted and the reading keeps its default time. The reading is still pushed,
        // because the noted problem ends the decode.
        const std::string time = fields.text("time");
        if (const std::optional<CalendarTime> moment = localTimeOfText(time)) {
            reading.time = *moment;
        } else {
            fields.noteOf("time", "is not a local date and time such as 2026-12-13T08:10:38");
        }
        reading.velocityMps = fields.number("velocity_mps");
        reading.temperatureC = fields.number("temperature_c");
        readings.push_back(reading);
    }
    return readings;
}

// Whether the point in the file is the plan's point: its line, its index and, near
// enough, its place.
bool isPlannedPoint(JsonFields& fields, const std::string& name, const TraversePoint& planned,
                    JsonProblem& problem) {
    // All three fields are read before any comparison, so a missing one is noted first and the
    // check stops.
    const int line = fields.wholeNumber("line");
    const int index = fields.wholeNumber("index");
    const double fraction = fields.number("fraction");
    if (problem.found()) {
        return false;
    }
    // Points are compared in file order, so two points swapped in the file fail here.
    if (line != planned.line || index != planned.index) {
        problem.note(name + " is point " + std::to_string(index) + " of line " +
                     std::to_string(line) + ", where the plan of its duct and method has point " +
                     std::to_string(planned.index) + " of line " + std::to_string(planned.line) +
                     ".");
        return false;
    }
    // The negated comparison also rejects a NaN. A written 0.0213 matches a planned 0.021 (off by
    // 0.0003), while 0.022 does not (off by 0.001).
    if (!(std::abs(fraction - planned.fraction) <= kFractionTolerance)) {
        problem.note(name + " lies at " + fmt::printfValue("%.4g", fraction) +
                     " of the way across, where the plan of its duct and method puts it at " +
                     fmt::printfValue("%.4g", planned.fraction) + ".");
        return false;
    }
    return true;
}

PointRecord readPoint(const JsonValue& item, std::size_t position, const TraversePoint& planned,
                      JsonProblem& problem) {
    // Points are numbered from 1 for the user: position 2 is named "The traverse file's point 3".
    const std::string name = kOfTheFile + std::string("point ") + std::to_string(position + 1);
    if (item.object() == nullptr) {
        problem.note(name + " is not an object.");
        // On failure a default record is returned; the caller checks problem before relying on it.
        return {};
    }
    JsonFields fields(item, name + " ", problem);
    if (!isPlannedPoint(fields, name, planned, problem)) {
        return {};
    }
    PointRecord record;
    const std::string state = fields.text("state");
    if (const std::optional<PointState> known = pointStateNamed(state)) {
        record.state = *known;
    } else {
        fields.noteOf("state",
                      quotedText(state) + " is none of pending, taken, skipped and manual");
    }
    // readings is required. set_aside may be absent, and each of its entries must itself be a
    // list.
    record.readings = readReadings(fields.list("readings"), name + " has a reading ", problem);
    for (const JsonValue& dwell : fields.listOrEmpty("set_aside")) {
        if (dwell.array() == nullptr) {
            problem.note(name + " has a set-aside dwell that is not a list.");
            break;
        }
        record.setAside.push_back(
            readReadings(*dwell.array(), name + " has a set-aside reading ", problem));
    }
    // reason and velocity_mps are read only for the states the writer adds them to.
    if (record.state == PointState::Skipped) {
        record.skipReason = fields.text("reason");
    }
    if (record.state == PointState::Manual) {
        record.manualVelocityMps = fields.number("velocity_mps");
    }
    // Set-aside dwells are allowed in any state; only the current readings must belong to a taken
    // point.
    if (record.state != PointState::Taken && !record.readings.empty()) {
        problem.note(name + " is " + pointStateName(record.state) +
                     " yet holds readings; only a taken point does.");
    }
    return record;
}

std::string pointsText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " point" : " points");
}

} // namespace

// Decodes in stages, each able to stop with an Unreadable sentence. It parses the text, checks
// format and version, and reads the top-level fields. It then validates the figures, rebuilds the
// plan with startTraverseJob, and matches and reads each point against that plan.
Result<TraverseJob> decodeTraverseFile(std::string_view text) {
    JsonLimits limits;
    // The parser uses the same text bound the loader applies to files.
    limits.longestText = kLargestTraverseFile;
    const JsonParse parsed = parseJson(text, limits);
    if (!parsed.ok()) {
        return unreadable(std::string(kTheFile) + " is not JSON at " + parsed.error.where() + ": " +
                          parsed.error.problem + ".");
    }
    const JsonValue& root = *parsed.value;
    if (root.object() == nullptr) {
        return unreadable("This is not a traverse file: it holds no JSON object.");
    }
    if (const std::optional<std::string> wrong = formatOrVersionProblem(root)) {
        return unreadable(*wrong);
    }

    // One JsonProblem is shared by every field reader below, so a single found() check covers all
    // the top-level keys.
    JsonProblem problem;
    JsonFields top(root, kOfTheFile, problem);
    PlanRequest request;
    double toleranceMm = 0.0;
    request.duct = readDuct(top.object("duct", of("duct")), toleranceMm);
    readMethod(top.object("method", of("method")), request);
    const UncertaintyInputs uncertainty = readUncertainty(top, toleranceMm);
    const int dwellSeconds = top.wholeNumberOr("dwell_s", kDefaultDwellSeconds);
    const TraverseNotes notes = readNotes(top.objectOrEmpty("notes", of("notes")));
    const JsonArray& points = top.list("points");
    if (problem.found()) {
        return unreadable(problem.sentence());
    }
    // The figures are checked only after they all read cleanly, and before any plan is made from
    // them.
    if (const std::optional<std::string> wrong =
            uncertaintyInputsProblem(uncertainty, dwellSeconds)) {
        return unreadable(kOfTheFile + std::string("figures cannot be used. ") + *wrong);
    }
    // The plan is rebuilt from the request alone. The job this starts supplies the record slots
    // that the loop below fills, one per planned point.
    Result<TraverseJob> started = startTraverseJob(request, uncertainty, notes, dwellSeconds);
    if (!started) {
        return unreadable(kOfTheFile + std::string("duct and method make no plan. ") +
                          started.reason());
    }
    TraverseJob& job = started.value();
    // A count mismatch is reported before any point is read, naming both counts: "holds 12 points,
    // where the plan ... has 16 points".
    if (points.size() != job.plan.points.size()) {
        return unreadable(std::string(kTheFile) + " holds " + pointsText(points.size()) +
                          ", where the plan of its duct and method has " +
                          pointsText(job.plan.points.size()) + ".");
    }
    // The loop stops at the first bad point, and the partly filled job is then dropped.
    for (std::size_t i = 0; i < points.size() && !problem.found(); ++i) {
        job.points[i] = readPoint(points[i], i, job.plan.points[i], problem);
    }
    if (problem.found()) {
        return unreadable(problem.sentence());
    }
    // `started` holds the job that was filled in place through the `job` reference.
    return started;
}

} // namespace quelm
