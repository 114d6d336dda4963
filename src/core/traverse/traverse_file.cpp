/*
 * Turns a traverse job into one JSON document and reads it back from disk. encodeTraverseFile
 * builds the duct, method, instrument, notes, per-point records, plan warnings and freshly
 * computed results. saveTraverseFile hands the whole text to replaceFileContents. loadTraverseFile
 * reads the file under a size bound, then passes the bytes to decodeTraverseFile. Measured and
 * derived numbers go through rounded, while entered ones are written as they stand. Read and
 * decode failures come back with the path added to their sentence.
 */
#include "core/traverse/traverse_file.h"

#include "core/common/file_error_text.h"
#include "core/common/local_time.h"
#include "core/formats/json_value.h"
#include "core/storage/atomic_file.h"
#include "core/storage/regular_file_read.h"
#include "core/traverse/traverse_file_words.h"

#include <cmath>

namespace quelm {

namespace {

constexpr double kPercent = 100.0;

// What the user entered (the duct, the uncertainty figures) is written as it is: the plan is
// made again from it when the file is read, and must come out the same. What was measured
// and what follows from the rest are written to decimals finer than the meter and the tape
// measure give them, so that nothing is lost, and coarse enough to strip the noise of single
// precision and unit conversions ("1.24", not "1.2400000095367432").
constexpr int kVelocityDecimals = 3;    // 0.001 m/s
constexpr int kTemperatureDecimals = 2; // 0.01 °C
constexpr int kMillimetreDecimals = 2;
constexpr int kInchDecimals = 3;
constexpr int kFractionDecimals = 6;
constexpr int kPercentDecimals = 3;
constexpr int kAreaDecimals = 6; // 1 mm²
constexpr int kFlowM3sDecimals = 6;
constexpr int kFlowDecimals = 3; // m³/h, l/s, CFM, m³/min
// The method uncertainty, a fraction, is written as a percent that reads back as the same
// fraction: "7", not "7.000000000000001".
constexpr int kEnteredPercentDecimals = 9;
// Beyond this a value has no decimals left to round in a double.
constexpr double kLargestRoundable = 1e15;

double rounded(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    if (!(std::abs(value) * scale < kLargestRoundable)) {
        return value;
    }
    return std::round(value * scale) / scale;
}

// Uses the percent rounded to 9 decimals only when dividing it by 100 gives back exactly the same
// double. Otherwise the raw product is kept, so a save and reload never changes the fraction.
double percentReadingBackAs(double fraction) {
    const double percent = fraction * kPercent;
    const double tidy = rounded(percent, kEnteredPercentDecimals);
    return tidy / kPercent == fraction ? tidy : percent;
}

// An empty optional becomes JSON null, and a value is written unrounded; this overload serves the
// duct's entered distances.
JsonValue numberOrNull(const std::optional<double>& value) {
    return value ? JsonValue(*value) : JsonValue();
}

JsonValue numberOrNull(const std::optional<double>& value, int decimals) {
    return value ? JsonValue(rounded(*value, decimals)) : JsonValue();
}

JsonValue ductObject(const TraverseJob& job) {
    const Duct& duct = job.plan.request.duct;
    JsonObject out{{"shape", wordOf(kDuctShapeWords, duct.shape)}};
    if (duct.shape == DuctShape::Round) {
        out.push_back({"diameter_mm", duct.diameterMm});
    } else {
        out.push_back({"width_mm", duct.widthMm});
        out.push_back({"height_mm", duct.heightMm});
    }
    // The dimension tolerance belongs to the uncertainty inputs but is written inside the duct
    // object, and the reader takes it back from there.
    out.push_back({"tolerance_mm", job.uncertainty.dimensionToleranceMm});
    out.push_back({"port_offset_mm", duct.portOffsetMm});
    out.push_back({"upstream_mm", numberOrNull(duct.upstreamMm)});
    out.push_back({"downstream_mm", numberOrNull(duct.downstreamMm)});
    return out;
}

JsonValue readingsList(const std::vector<TraverseReading>& readings) {
    JsonArray out;
    out.reserve(readings.size());
    for (const TraverseReading& reading : readings) {
        // A time the formatter cannot render comes back empty and is written as null rather than
        // as an empty string.
        const std::string time = formatLocalTime(reading.time, kIsoDateTimeFormat);
        out.push_back(JsonObject{
            {"time", time.empty() ? JsonValue() : JsonValue(time)},
            {"velocity_mps", rounded(reading.velocityMps, kVelocityDecimals)},
            {"temperature_c", rounded(reading.temperatureC, kTemperatureDecimals)},
        });
    }
    return out;
}

// Writes the plan's geometry for the point next to what was recorded there. The reason appears
// only for a skipped point and the manual velocity only for a manual one. Each set-aside dwell
// becomes its own list of readings.
JsonValue pointObject(const TraversePoint& planned, const PointRecord& record) {
    JsonObject out{
        {"line", planned.line},
        {"index", planned.index},
        {"fraction", rounded(planned.fraction, kFractionDecimals)},
        {"depth_mm", rounded(planned.depthMm, kMillimetreDecimals)},
        {"depth_in", rounded(planned.depthIn(), kInchDecimals)},
        {"moved_from_wall", planned.movedFromWall},
        {"state", pointStateName(record.state)},
    };
    if (record.state == PointState::Skipped) {
        out.push_back({"reason", record.skipReason});
    }
    if (record.state == PointState::Manual) {
        out.push_back({"velocity_mps", numberOrNull(record.manualVelocityMps, kVelocityDecimals)});
    }
    out.push_back({"readings", readingsList(record.readings)});
    JsonArray setAside;
    for (const std::vector<TraverseReading>& dwell : record.setAside) {
        setAside.push_back(readingsList(dwell));
    }
    out.push_back({"set_aside", std::move(setAside)});
    return out;
}

JsonValue pointsList(const TraverseJob& job) {
    JsonArray out;
    for (std::size_t i = 0; i < job.plan.points.size(); ++i) {
        // A job holds a record for every point; one that does not is written pending.
        const PointRecord record = i < job.points.size() ? job.points[i] : PointRecord{};
        out.push_back(pointObject(job.plan.points[i], record));
    }
    return out;
}

// Nothing while no point counts: the file says so with null.
JsonValue resultsObject(const TraverseJob& job) {
    // Results are recomputed from the job on each encode, and any failure of computeJob leaves the
    // key null.
    const Result<TraverseResult> computed = computeJob(job);
    if (!computed) {
        return {};
    }
    const TraverseResult& result = computed.value();
    JsonArray budget;
    for (const BudgetPart& part : result.budget) {
        // Relative and share figures are fractions, written as percents: a relative of 0.0123 is
        // written as 1.23.
        budget.push_back(JsonObject{
            {"name", part.name},
            {"relative_percent", rounded(part.relative * kPercent, kPercentDecimals)},
            {"share_percent", rounded(part.share * kPercent, kPercentDecimals)},
        });
    }
    return JsonObject{
        {"points", result.points},
        {"mean_velocity_mps", rounded(result.meanVelocityMps, kVelocityDecimals)},
        {"area_m2", rounded(result.areaM2, kAreaDecimals)},
        {"flow_m3s", rounded(result.flowM3s, kFlowM3sDecimals)},
        {"flow_m3h", rounded(result.flowM3h, kFlowDecimals)},
        {"flow_ls", rounded(result.flowLs, kFlowDecimals)},
        {"flow_cfm", rounded(result.flowCfm, kFlowDecimals)},
        {"flow_cmm", rounded(result.flowCmm, kFlowDecimals)},
        {"mean_temperature_c", numberOrNull(result.meanTemperatureC, kTemperatureDecimals)},
        {"combined_uncertainty_percent",
         rounded(result.combinedRelative * kPercent, kPercentDecimals)},
        {"expanded_uncertainty_percent",
         rounded(result.expandedRelative * kPercent, kPercentDecimals)},
        {"budget", std::move(budget)},
    };
}

JsonValue warningsList(const TraversePlan& plan) {
    JsonArray out;
    for (const std::string& warning : plan.warnings) {
        out.push_back(warning);
    }
    return out;
}

} // namespace

// Format and version come first; the decoder checks them before any other key.
std::string encodeTraverseFile(const TraverseJob& job) {
    const TraversePlan& plan = job.plan;
    const UncertaintyInputs& uncertainty = job.uncertainty;
    const JsonObject document{
        {"format", kTraverseFileFormat},
        {"version", kTraverseFileVersion},
        {"duct", ductObject(job)},
        {"method",
         JsonObject{
             {"name", wordOf(kTraverseMethodWords, plan.request.method)},
             {"points_per_line", plan.pointsPerLine},
             {"lines", plan.lines},
         }},
        {"dwell_s", job.dwellSeconds},
        {"instrument",
         JsonObject{
             {"percent_of_reading", uncertainty.instrument.percentOfReading},
             {"offset_mps", uncertainty.instrument.offsetMps},
         }},
        {"method_uncertainty_percent", percentReadingBackAs(uncertainty.methodRelative)},
        {"notes",
         JsonObject{
             {"site", job.notes.site},
             {"system", job.notes.system},
             {"technician", job.notes.technician},
             {"text", job.notes.text},
         }},
        {"points", pointsList(job)},
        {"warnings", warningsList(plan)},
        {"results", resultsObject(job)},
    };
    // writeJson's text gets a closing line end, as the header promises.
    return writeJson(document) + "\n";
}

Status saveTraverseFile(const std::filesystem::path& path, const TraverseJob& job) {
    // Encodes first, then passes the full text to replaceFileContents and returns its Status
    // unchanged.
    return replaceFileContents(path, encodeTraverseFile(job));
}

Result<TraverseJob> loadTraverseFile(const std::filesystem::path& path) {
    // Reads at most kLargestTraverseFile bytes. A file over that bound gets its own sentence,
    // which includes the size readRegularFile found.
    const FileRead file = readRegularFile(path, kLargestTraverseFile);
    if (file.status.is(FailureKind::TooLarge)) {
        return Status::failure(FailureKind::TooLarge, "Not a traverse file: " + pathText(path) +
                                                          " holds " + std::to_string(file.size) +
                                                          " bytes, far more than any traverse.");
    }
    // Other read failures keep their kind and gain the path and the reader's reason.
    if (!file.ok()) {
        return Status::failure(file.status.failure().kind(),
                               "Cannot open " + pathText(path) + ": " + file.status.reason() + ".");
    }
    Result<TraverseJob> job = decodeTraverseFile(file.bytes);
    if (!job) {
        // Decode problems keep their kind, with the path put before the sentence: "<path>: The
        // traverse file's point 3 ...".
        return Status::failure(job.failure().kind(), pathText(path) + ": " + job.reason());
    }
    return job;
}

} // namespace quelm
