// The traverse file: a job in every state reads back as it was written, for each shape; a
// damaged document is refused with the sentence that names the damage; a traverse saved at
// every point and killed goes on from where it was, its readings whole.

#include "core/formats/json_value.h"
#include "core/traverse/traverse_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quelm {
namespace {

// Times built from local fields, so that the texts below hold whatever the time zone.
CalendarTime at(int hour, int minute, int second) {
    // value() needs the fields to form a valid local time; every call here uses one fixed day and
    // varies only the time of day.
    return secondsFromLocalTimeParts({2026, 12, 13, hour, minute, second}).value();
}

// Readings a second apart from `start`.
std::vector<TraverseReading> dwell(CalendarTime start, const std::vector<double>& velocities,
                                   double temperatureC = 21.5) {
    std::vector<TraverseReading> readings;
    for (const double velocity : velocities) {
        // Each reading's time is start plus its index, since the size before each push is 0, 1, 2
        // and so on; three velocities starting at 08:10:38 get 08:10:38, 08:10:39 and 08:10:40.
        readings.push_back(
            {start + static_cast<CalendarTime>(readings.size()), velocity, temperatureC});
    }
    return readings;
}

// A 400 mm round duct measured log-linear with 6 points on each of 2 lines, so 12 points. The 50
// mm port offset is added to each depth: the first fraction, 0.032 of 400 mm, is 12.8 mm, which
// becomes 62.8 mm with the offset.
PlanRequest roundRequest() {
    PlanRequest request;
    request.duct.shape = DuctShape::Round;
    request.duct.diameterMm = 400;
    request.duct.portOffsetMm = 50;
    request.duct.upstreamMm = 2000; // short: a warning
    request.method = TraverseMethod::LogLinear;
    request.points = 6;
    request.lines = 2;
    return request;
}

// Starts a job with fixed accuracy and uncertainty figures, a 15-second dwell and notes that hold
// double quotes, non-ASCII bytes and a line break, so every round trip also exercises text
// escaping.
TraverseJob startedJob(const PlanRequest& request) {
    UncertaintyInputs uncertainty;
    // 2.5 percent of reading plus 0.05 m/s, in the order percentOfReading, offsetMps.
    uncertainty.instrument = {2.5, 0.05};
    // Written to the file as 4 percent.
    uncertainty.methodRelative = 0.04;
    uncertainty.dimensionToleranceMm = 1.5;
    TraverseNotes notes;
    notes.site = "Plant \"North\", roof";
    notes.system = "AHU-2 supply \xE2\x80\x93 \xC3\xB8 400";
    notes.technician = "J. Tech";
    notes.text = "Damper at 60 %.\nDoor open.";
    Result<TraverseJob> job = startTraverseJob(request, uncertainty, notes, 15);
    // A failed start is reported with its reason before value() is reached.
    EXPECT_TRUE(job.ok()) << job.reason();
    return job.value();
}

// Points 1 to 4 taken, retaken, skipped and entered by hand; the rest pending.
TraverseJob jobInEveryState(const PlanRequest& request) {
    TraverseJob job = startedJob(request);
    acceptPoint(job, 0, dwell(at(8, 10, 38), {5.12, 5.31, 4.98}, 21.25));
    acceptPoint(job, 1, dwell(at(8, 11, 0), {9.5, 3.1}));
    // Each retake moves the current readings aside, so the two retakes leave point 2 with two
    // set-aside dwells and its third dwell as its readings.
    retakePoint(job, 1);
    acceptPoint(job, 1, dwell(at(8, 11, 30), {6.1, 6.4}));
    retakePoint(job, 1);
    acceptPoint(job, 1, dwell(at(8, 12, 0), {6.2, 6.25, 6.3}, 20.75));
    acceptPoint(job, 2, dwell(at(8, 13, 0), {7.0}));
    // Skips a point that already holds a reading; the reason holds double quotes to test escaping.
    skipPoint(job, 2, "Blocked by a \"fire\" damper");
    enterPointByHand(job, 3, 4.25);
    return job;
}

// Compares with no tolerance: each reading must come back from the text as the very same double.
void expectSameReadings(const std::vector<TraverseReading>& read,
                        const std::vector<TraverseReading>& written) {
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].time, written[i].time);
        EXPECT_EQ(read[i].velocityMps, written[i].velocityMps);
        EXPECT_EQ(read[i].temperatureC, written[i].temperatureC);
    }
}

// Compares the derived plan as well as the request (warnings, each point's fraction, depth and
// wall flag), so a decode that rebuilt the plan differently would show up here.
void expectSameJob(const TraverseJob& read, const TraverseJob& written) {
    const Duct& duct = read.plan.request.duct;
    const Duct& writtenDuct = written.plan.request.duct;
    EXPECT_EQ(duct.shape, writtenDuct.shape);
    EXPECT_EQ(duct.diameterMm, writtenDuct.diameterMm);
    EXPECT_EQ(duct.widthMm, writtenDuct.widthMm);
    EXPECT_EQ(duct.heightMm, writtenDuct.heightMm);
    EXPECT_EQ(duct.portOffsetMm, writtenDuct.portOffsetMm);
    EXPECT_EQ(duct.upstreamMm, writtenDuct.upstreamMm);
    EXPECT_EQ(duct.downstreamMm, writtenDuct.downstreamMm);
    EXPECT_EQ(read.plan.request.method, written.plan.request.method);
    EXPECT_EQ(read.plan.pointsPerLine, written.plan.pointsPerLine);
    EXPECT_EQ(read.plan.lines, written.plan.lines);
    EXPECT_EQ(read.plan.warnings, written.plan.warnings);
    ASSERT_EQ(read.plan.points.size(), written.plan.points.size());
    for (std::size_t i = 0; i < read.plan.points.size(); ++i) {
        EXPECT_EQ(read.plan.points[i].fraction, written.plan.points[i].fraction);
        EXPECT_EQ(read.plan.points[i].depthMm, written.plan.points[i].depthMm);
        EXPECT_EQ(read.plan.points[i].movedFromWall, written.plan.points[i].movedFromWall);
    }
    // These four use the four-ulp comparison rather than exact equality, because the method
    // figure, for one, is held in the document as a percent and scaled back, which need not give
    // the same bits.
    EXPECT_DOUBLE_EQ(read.uncertainty.instrument.percentOfReading,
                     written.uncertainty.instrument.percentOfReading);
    EXPECT_DOUBLE_EQ(read.uncertainty.instrument.offsetMps,
                     written.uncertainty.instrument.offsetMps);
    EXPECT_DOUBLE_EQ(read.uncertainty.methodRelative, written.uncertainty.methodRelative);
    EXPECT_DOUBLE_EQ(read.uncertainty.dimensionToleranceMm,
                     written.uncertainty.dimensionToleranceMm);
    EXPECT_EQ(read.notes.site, written.notes.site);
    EXPECT_EQ(read.notes.system, written.notes.system);
    EXPECT_EQ(read.notes.technician, written.notes.technician);
    EXPECT_EQ(read.notes.text, written.notes.text);
    EXPECT_EQ(read.dwellSeconds, written.dwellSeconds);
    ASSERT_EQ(read.points.size(), written.points.size());
    for (std::size_t i = 0; i < read.points.size(); ++i) {
        // Names the 1-based point in any failure below.
        SCOPED_TRACE("point " + std::to_string(i + 1));
        const PointRecord& point = read.points[i];
        const PointRecord& writtenPoint = written.points[i];
        EXPECT_EQ(point.state, writtenPoint.state);
        expectSameReadings(point.readings, writtenPoint.readings);
        ASSERT_EQ(point.setAside.size(), writtenPoint.setAside.size());
        for (std::size_t k = 0; k < point.setAside.size(); ++k) {
            expectSameReadings(point.setAside[k], writtenPoint.setAside[k]);
        }
        EXPECT_EQ(point.skipReason, writtenPoint.skipReason);
        EXPECT_EQ(point.manualVelocityMps, writtenPoint.manualVelocityMps);
    }
}

// Four plans: round log-linear with a short upstream run, rectangular equal-area with counts by
// the rule and a doubtful upstream run, a small round equal-area duct with 10 points on 3 lines,
// and rectangular log-Tchebycheff with default counts. Each job must decode to the same job,
// re-encode to identical text and resume at index 4.
TEST(TraverseFile, AJobInEveryStateReadsBackAsItWasWrittenForEachShape) {
    PlanRequest rectangular;
    rectangular.duct.shape = DuctShape::Rectangular;
    rectangular.duct.widthMm = 600;
    rectangular.duct.heightMm = 400;
    rectangular.duct.portOffsetMm = 35.5;
    rectangular.duct.upstreamMm = 400; // doubtful: a warning
    rectangular.duct.downstreamMm = 1500;
    rectangular.method = TraverseMethod::EqualArea; // counts by the rule
    PlanRequest nearTheWalls;
    nearTheWalls.duct.shape = DuctShape::Round;
    nearTheWalls.duct.diameterMm = 200;
    nearTheWalls.method = TraverseMethod::EqualArea;
    nearTheWalls.points = 10;
    nearTheWalls.lines = 3;
    PlanRequest tchebycheff;
    tchebycheff.duct.shape = DuctShape::Rectangular;
    tchebycheff.duct.widthMm = 1000;
    tchebycheff.duct.heightMm = 800;
    tchebycheff.method = TraverseMethod::LogTchebycheff;

    for (const PlanRequest& request : {roundRequest(), rectangular, nearTheWalls, tchebycheff}) {
        const TraverseJob job = jobInEveryState(request);
        const std::string text = encodeTraverseFile(job);
        SCOPED_TRACE(text.substr(0, text.find("\"points\""))); // the duct and the method
        const Result<TraverseJob> read = decodeTraverseFile(text);
        ASSERT_TRUE(read.ok()) << read.reason();
        expectSameJob(read.value(), job);
        // Identical re-encoded text shows the decoded job holds everything the encoder writes.
        EXPECT_EQ(encodeTraverseFile(read.value()), text);
        // Index 4 is the first point after the one entered by hand.
        EXPECT_EQ(nextPendingPoint(read.value()), 4u);
    }
}

// What tools outside Quelm read: the keys of the document and its numbers.
TEST(TraverseFile, TheDocumentHoldsThePromisedKeysAndPlainNumbers) {
    TraverseJob job = jobInEveryState(roundRequest());
    // A reading as the meter gives it, in single precision.
    job.points[0].readings[0].velocityMps = static_cast<double>(5.12f);
    const std::string text = encodeTraverseFile(job);
    // The text ends with a newline.
    ASSERT_EQ(text.back(), '\n');
    const JsonParse parse = parseJson(text);
    ASSERT_TRUE(parse.ok()) << parse.error.problem;
    const JsonValue& document = *parse.value;
    // format and version identify the document; the damage cases below show that any other format,
    // or a newer version, is refused.
    EXPECT_EQ(*document.member("format")->string(), "quelm-traverse");
    EXPECT_EQ(*document.member("version")->number(), 1.0);
    EXPECT_EQ(*document.member("duct")->member("shape")->string(), "round");
    EXPECT_EQ(*document.member("duct")->member("diameter_mm")->number(), 400.0);
    // A duct length that was never given is written as null rather than left out.
    EXPECT_TRUE(document.member("duct")->member("downstream_mm")->isNull());
    EXPECT_EQ(*document.member("method")->member("name")->string(), "log-linear");
    EXPECT_EQ(*document.member("method_uncertainty_percent")->number(), 4.0);

    const JsonArray& points = *document.member("points")->array();
    ASSERT_EQ(points.size(), 12u);
    const JsonValue& first = points[0];
    EXPECT_EQ(*first.member("state")->string(), "taken");
    // 62.8 is the depth of point 1 worked out above: 0.032 × 400 mm plus the 50 mm port offset.
    EXPECT_EQ(*first.member("depth_mm")->number(), 62.8);
    const JsonValue& reading = (*first.member("readings")->array())[0];
    EXPECT_EQ(*reading.member("time")->string(), "2026-12-13T08:10:38");
    EXPECT_EQ(*reading.member("velocity_mps")->number(), 5.12);
    EXPECT_EQ(*reading.member("temperature_c")->number(), 21.25);
    // Also searches the raw text, since the parsed number alone would not reveal extra digits.
    EXPECT_NE(text.find("\"velocity_mps\": 5.12,"), std::string::npos) << "no float noise";
    // Point 2 keeps both dwells that its two retakes set aside.
    EXPECT_EQ(points[1].member("set_aside")->array()->size(), 2u);
    EXPECT_EQ(*points[2].member("reason")->string(), "Blocked by a \"fire\" damper");
    EXPECT_EQ(*points[3].member("velocity_mps")->number(), 4.25);
    EXPECT_EQ(*points[4].member("state")->string(), "pending");

    // The stored results must match a fresh computation of the same job.
    const Result<TraverseResult> computed = computeJob(job);
    ASSERT_TRUE(computed.ok());
    const JsonValue& results = *document.member("results");
    // Three points count: the two taken ones and the one entered by hand. The skipped and pending
    // points add nothing.
    EXPECT_EQ(*results.member("points")->number(), 3.0);
    EXPECT_NEAR(*results.member("flow_m3s")->number(), computed->flowM3s, 1e-6);
    EXPECT_NEAR(*results.member("expanded_uncertainty_percent")->number(),
                computed->expandedRelative * 100, 1e-3);
    EXPECT_EQ(results.member("budget")->array()->size(), 4u);
    // The single warning comes from the short 2000 mm upstream run in roundRequest.
    EXPECT_EQ(document.member("warnings")->array()->size(), 1u);

    // A job with no usable point writes null results, not zeros.
    const JsonParse fresh = parseJson(encodeTraverseFile(startedJob(roundRequest())));
    EXPECT_TRUE(fresh.value->member("results")->isNull()) << "no point counts yet";
}

// A minimal document, as another tool might write it, with only format, version, duct, method and
// points. Every other figure takes its default, and the one taken point makes index 1 the next
// pending point.
TEST(TraverseFile, AToolsDocumentWithTheKeysItMustHaveReadsWithTheRestByDefault) {
    // The six log-linear fractions, given to three decimals; the reader accepts a fraction within
    // 0.0005 of the plan's.
    const char* fractions[] = {"0.032", "0.135", "0.321", "0.679", "0.865", "0.968"};
    std::string points;
    for (int line = 1; line <= 2; ++line) {
        for (int index = 1; index <= 6; ++index) {
            const bool taken = line == 1 && index == 1;
            points += std::string(points.empty() ? "" : ",") + "{\"line\":" + std::to_string(line) +
                      ",\"index\":" + std::to_string(index) +
                      ",\"fraction\":" + fractions[index - 1] + ",\"state\":" +
                      (taken ? "\"taken\",\"readings\":[{\"time\":\"2026-12-13T08:10:38\","
                               "\"velocity_mps\":4,\"temperature_c\":20}]}"
                             : "\"pending\",\"readings\":[]}");
        }
    }
    const std::string text = R"({"format":"quelm-traverse","version":1,)"
                             R"("duct":{"shape":"round","diameter_mm":400},)"
                             R"("method":{"name":"log-linear","points_per_line":6,"lines":2},)"
                             R"("points":[)" +
                             points + "]}";
    const Result<TraverseJob> read = decodeTraverseFile(text);
    ASSERT_TRUE(read.ok()) << read.reason();
    const TraverseJob& job = read.value();
    EXPECT_EQ(job.dwellSeconds, kDefaultDwellSeconds);
    EXPECT_EQ(job.uncertainty.instrument.percentOfReading, InstrumentAccuracy{}.percentOfReading);
    EXPECT_EQ(job.uncertainty.instrument.offsetMps, InstrumentAccuracy{}.offsetMps);
    EXPECT_DOUBLE_EQ(job.uncertainty.methodRelative, UncertaintyInputs{}.methodRelative);
    // An absent dimension tolerance and an absent port offset both read as 0, while an absent
    // upstream run stays unset.
    EXPECT_EQ(job.uncertainty.dimensionToleranceMm, 0.0);
    EXPECT_EQ(job.plan.request.duct.portOffsetMm, 0.0);
    EXPECT_FALSE(job.plan.request.duct.upstreamMm);
    EXPECT_EQ(job.notes.site, "");
    ASSERT_EQ(job.points.size(), 12u);
    // The reading's time text comes back as the same local time that at() builds.
    expectSameReadings(job.points[0].readings, dwell(at(8, 10, 38), {4.0}, 20.0));
    EXPECT_EQ(nextPendingPoint(job), 1u);
}

// Unknown keys are added at every level, and the flow, a depth and the warnings are edited. The
// re-encoded text still matches the original exactly, so results, depths and warnings are
// recomputed from the plan rather than read from the file.
TEST(TraverseFile, UnknownKeysAreLeftAloneAndTheResultsInAFileAreNeverTrusted) {
    const TraverseJob job = jobInEveryState(roundRequest());
    const std::string text = encodeTraverseFile(job);
    std::string edited = text;
    // Replaces the first occurrence only, and fails the test if the text is absent, so an encoder
    // change that moves a key shows up here.
    const auto replace = [&](const std::string& from, const std::string& to) {
        const std::size_t at = edited.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        edited.replace(at, from.size(), to);
    };
    replace("\"version\": 1,", "\"version\": 1, \"made_by\": {\"tool\": [1, {\"x\": null}]},");
    replace("\"state\": \"taken\",", "\"state\": \"taken\", \"probe\": \"pitot\",");
    replace("\"velocity_mps\": 5.12,", "\"velocity_mps\": 5.12, \"pressure_pa\": 12,");
    // Puts 999 in flow_m3s and moves the real number under an unknown key, which keeps the JSON
    // valid.
    replace("\"flow_m3s\": ", "\"flow_m3s\": 999, \"was\": ");
    replace("\"depth_mm\": 62.8,", "\"depth_mm\": 1,");
    replace("\"warnings\": [", "\"warnings\": [\"a warning of another plan\", ");
    const Result<TraverseJob> read = decodeTraverseFile(edited);
    ASSERT_TRUE(read.ok()) << read.reason();
    EXPECT_EQ(encodeTraverseFile(read.value()), text);
}

// Each case edits the same valid text in one way and expects the decode to fail with that exact
// sentence and with the failure kind Unreadable.
TEST(TraverseFile, DamagedDocumentsAreRefusedWithTheSentenceThatNamesTheDamage) {
    const std::string text = encodeTraverseFile(jobInEveryState(roundRequest()));
    struct Case {
        const char* from; // replaced, where it first appears, by `to`; empty: the whole text
        const char* to;
        const char* message;
    };
    // Several cases move the original value under an unknown key x, so the JSON stays valid while
    // the named key holds the wrong type. Each from is found at its first appearance, which for a
    // per-point key is the first point that has it.
    const Case cases[] = {
        {"", "{\"format\": ",
         "The traverse file is not JSON at line 1, column 12 (byte 11): the text ends where a "
         "value should be."},
        {"\"version\": 1,", "\"version\": 1,,",
         "The traverse file is not JSON at line 3, column 16 (byte 47): a member of an object "
         "must begin with its key in double quotes."},
        {"", "[]", "This is not a traverse file: it holds no JSON object."},
        {"quelm-traverse", "quelm-session",
         "This is not a traverse file: its format is not \"quelm-traverse\"."},
        {"\"version\": 1", "\"version\": 2",
         "The traverse file is of version 2, written by a newer Quelm; this one reads version "
         "1."},
        {"\"version\": 1", "\"version\": 1.5",
         "The traverse file's version is not a whole number."},
        {"\"version\": 1", "\"version\": 0",
         "The traverse file's version 0 is no version of the traverse file."},
        {"\"version\": 1,", "", "The traverse file's version is missing."},
        {"\"duct\":", "\"ducts\":", "The traverse file's duct is missing."},
        {"\"duct\": {", "\"duct\": [], \"x\": {", "The traverse file's duct is not an object."},
        {"\"shape\": \"round\"", "\"shape\": \"oval\"",
         "The traverse file's duct shape \"oval\" is neither round nor rectangular."},
        {"\"diameter_mm\": 400", "\"diameter_mm\": \"400\"",
         "The traverse file's duct diameter_mm is not a number."},
        {"\"diameter_mm\": 400", "\"diameter_mm\": -400",
         "The traverse file's duct and method make no plan. The inside dimensions must be "
         "numbers above 0."},
        {"\"upstream_mm\": 2000", "\"upstream_mm\": true",
         "The traverse file's duct upstream_mm is not a number or null."},
        {"\"name\": \"log-linear\"", "\"name\": \"pitot\"",
         "The traverse file's method name \"pitot\" is none of log-linear, log-tchebycheff and "
         "equal-area."},
        {"\"points_per_line\": 6", "\"points_per_line\": 7",
         "The traverse file's duct and method make no plan. The log-linear method has 6, 8 or "
         "10 points per diameter, not 7."},
        {"\"lines\": 2", "\"lines\": 2.5",
         "The traverse file's method lines is not a whole number."},
        {"\"lines\": 2", "\"lines\": 3",
         "The traverse file holds 12 points, where the plan of its duct and method has 18 "
         "points."},
        {"\"dwell_s\": 15", "\"dwell_s\": 0",
         "The traverse file's figures cannot be used. The dwell must be from 1 to 600 seconds."},
        {"\"offset_mps\": 0.05", "\"offset_mps\": -0.05",
         "The traverse file's figures cannot be used. The meter's accuracy must be 0 or more, in "
         "percent of reading and in m/s."},
        {"\"site\": \"Plant", "\"site\": 7, \"x\": \"Plant",
         "The traverse file's notes site is not a string."},
        {"\"points\": [", "\"points\": 12, \"x\": [", "The traverse file's points is not a list."},
        {"\"state\": \"taken\"", "\"state\": \"done\"",
         "The traverse file's point 1 state \"done\" is none of pending, taken, skipped and "
         "manual."},
        {"\"state\": \"taken\",", "", "The traverse file's point 1 state is missing."},
        {"\"velocity_mps\": 5.12", "\"velocity_mps\": \"fast\"",
         "The traverse file's point 1 has a reading whose velocity_mps is not a number."},
        {", \"temperature_c\": 21.25}", "}",
         "The traverse file's point 1 has a reading whose temperature_c is missing."},
        {"T08:10:38", "T08:10:61",
         "The traverse file's point 1 has a reading whose time is not a local date and time "
         "such as 2026-12-13T08:10:38."},
        {"2026-12-13T08:10:38", "2026-02-30T08:10:38",
         "The traverse file's point 1 has a reading whose time is not a local date and time "
         "such as 2026-12-13T08:10:38."},
        {"2026-12-13T08:10:38", "0999-12-13T08:10:38",
         "The traverse file's point 1 has a reading whose time is not a local date and time "
         "such as 2026-12-13T08:10:38."},
        {"2026-12-13T08:10:38", "13/12/2026 08:10:38",
         "The traverse file's point 1 has a reading whose time is not a local date and time "
         "such as 2026-12-13T08:10:38."},
        {"{\"time\": \"2026-12-13T08:11:00\"", "7, {\"time\": \"2026-12-13T08:11:00\"",
         "The traverse file's point 2 has a set-aside reading that is not an object."},
        {"\"set_aside\": [\n        [", "\"set_aside\": [\n        {}, [",
         "The traverse file's point 2 has a set-aside dwell that is not a list."},
        {"\"index\": 2", "\"index\": 3",
         "The traverse file's point 2 is point 3 of line 1, where the plan of its duct and "
         "method has point 2 of line 1."},
        {"\"fraction\": 0.135", "\"fraction\": 0.2",
         "The traverse file's point 2 lies at 0.2 of the way across, where the plan of its duct "
         "and method puts it at 0.135."},
        {"\"fraction\": 0.135", "\"fraction\": 0.1354", nullptr}, // within 0.0005: the plan's
        {"\"reason\": \"Blocked", "\"reason\": null, \"x\": \"Blocked",
         "The traverse file's point 3 reason is not a string."},
        {"\"velocity_mps\": 4.25,", "", "The traverse file's point 4 velocity_mps is missing."},
        {"\"state\": \"pending\",\n      \"readings\": []",
         "\"state\": \"pending\",\n      \"readings\": [{\"time\": \"2026-12-13T08:20:00\", "
         "\"velocity_mps\": 1, \"temperature_c\": 20}]",
         "The traverse file's point 5 is pending yet holds readings; only a taken point does."},
    };
    // An empty from means the whole text is replaced by to.
    for (const Case& c : cases) {
        std::string damaged = c.to;
        if (*c.from != '\0') {
            damaged = text;
            const std::size_t where = damaged.find(c.from);
            ASSERT_NE(where, std::string::npos) << c.from;
            damaged.replace(where, std::string(c.from).size(), c.to);
        }
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const Result<TraverseJob> read = decodeTraverseFile(damaged);
        // A null message marks a case that must still decode, such as a fraction within 0.0005 of
        // the plan's.
        if (c.message == nullptr) {
            EXPECT_TRUE(read.ok()) << read.reason();
            continue;
        }
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.reason(), c.message);
        // Every refusal, from broken JSON to a plan mismatch, is of the Unreadable kind.
        EXPECT_TRUE(read.status().is(FailureKind::Unreadable));
    }
}

// The app saves at every accepted point; a kill may come at any moment, also while a save
// is being written. What was saved before it is what the next start goes on with.
TEST(TraverseFile, ATraverseKilledMidwayGoesOnFromItsLastSaveWithItsReadingsWhole) {
    // The folder holds the saved file and, later, the torn temporary file beside it.
    const test::TempDir folder;
    const std::filesystem::path file =
        folder.path() / ("AHU-2" + std::string(kTraverseFileExtension));
    // Twelve velocities, one per point; each point records its own velocity and its mirror,
    // velocities[11 - point].
    const std::vector<double> velocities = {5.1, 6.2, 7.3, 6.4, 5.5, 4.6,
                                            5.2, 6.3, 7.4, 6.5, 5.6, 4.7};
    // One point's work as the technician does it: point 3 is taken twice, point 7 skipped.
    const auto work = [&](TraverseJob& job, std::size_t point) {
        // Times are fixed by the point's index, one minute apart, so working a point again after
        // the reload gives the same readings as the uninterrupted run.
        const CalendarTime start = at(9, 0, 0) + static_cast<CalendarTime>(60 * point);
        if (point == 6) {
            skipPoint(job, point, "A stiffener in the way");
            return;
        }
        acceptPoint(job, point, dwell(start, {velocities[point], velocities[11 - point]}));
        if (point == 2) {
            retakePoint(job, point);
            acceptPoint(job, point, dwell(start + 30, {velocities[point]}));
        }
    };

    // The reference job: all twelve points worked, with no save and no kill.
    TraverseJob uninterrupted = startedJob(roundRequest());
    for (std::size_t point = 0; point < velocities.size(); ++point) {
        work(uninterrupted, point);
    }

    constexpr std::size_t kKilledAfter = 5; // points 1 to 5 saved
    {
        TraverseJob job = startedJob(roundRequest());
        // Saved once before any point is worked, as at the start of the traverse.
        ASSERT_TRUE(saveTraverseFile(file, job).ok());
        for (std::size_t point = 0; point < kKilledAfter; ++point) {
            work(job, point);
            const Status saved = saveTraverseFile(file, job);
            ASSERT_TRUE(saved.ok()) << saved.reason();
        }
        // Killed while saving point 6: its save got as far as half its temporary file.
        work(job, kKilledAfter);
        const std::string torn = encodeTraverseFile(job);
        // The half-written temporary file sits in the same folder, and the load below must not be
        // thrown off by it.
        std::ofstream(folder.path() / ".quelm-k1lledm1dway.tmp", std::ios::binary)
            << torn.substr(0, torn.size() / 2);
    } // and all that was in memory is gone

    Result<TraverseJob> loaded = loadTraverseFile(file);
    ASSERT_TRUE(loaded.ok()) << loaded.reason();
    TraverseJob& job = loaded.value();
    // Index 5, whose save was torn, is pending again.
    ASSERT_EQ(nextPendingPoint(job), kKilledAfter);
    for (std::size_t point = 0; point < kKilledAfter; ++point) {
        SCOPED_TRACE("point " + std::to_string(point + 1));
        EXPECT_EQ(job.points[point].state, PointState::Taken);
        expectSameReadings(job.points[point].readings, uninterrupted.points[point].readings);
    }
    // The retake at index 2 survived the kill, with its first dwell set aside.
    EXPECT_EQ(job.points[2].setAside.size(), 1u);

    // Works each remaining pending point and saves after it, as the app does, until none is left;
    // index 6 is skipped by work, so it leaves the pending set.
    for (std::optional<std::size_t> point = nextPendingPoint(job); point;
         point = nextPendingPoint(job, *point)) {
        work(job, *point);
        ASSERT_TRUE(saveTraverseFile(file, job).ok());
    }
    const Result<TraverseJob> finished = loadTraverseFile(file);
    ASSERT_TRUE(finished.ok()) << finished.reason();
    expectSameJob(finished.value(), uninterrupted);
    // Identical text shows the resumed job has lost nothing and gained nothing compared with the
    // uninterrupted one.
    EXPECT_EQ(encodeTraverseFile(finished.value()), encodeTraverseFile(uninterrupted));
}

// Each way a load can fail has its own failure kind, so a caller can tell a missing file from a
// folder, an oversized file or a damaged one.
TEST(TraverseFile, AFileThatCannotBeReadOrDecodedSaysWhichAndWhy) {
    const test::TempDir folder;
    const std::filesystem::path missing = folder.path() / "none.traverse.json";
    const Result<TraverseJob> absent = loadTraverseFile(missing);
    ASSERT_FALSE(absent.ok());
    EXPECT_TRUE(absent.status().is(FailureKind::NotFound));
    // The cause in the system's own words.
    EXPECT_EQ(absent.reason().rfind("Cannot open " + missing.string() + ": ", 0), 0u)
        << absent.reason();

    // Loading a folder fails as not a regular file.
    EXPECT_TRUE(loadTraverseFile(folder.path()).status().is(FailureKind::NotRegularFile));

    const std::filesystem::path huge = folder.path() / "huge.traverse.json";
    // One brace, then resize_file pads with zero bytes to one byte over the limit; the size alone
    // gets it refused as TooLarge, not as a parse error.
    std::ofstream(huge).put('{');
    std::filesystem::resize_file(huge, kLargestTraverseFile + 1);
    const Result<TraverseJob> tooLarge = loadTraverseFile(huge);
    EXPECT_TRUE(tooLarge.status().is(FailureKind::TooLarge));
    EXPECT_EQ(tooLarge.reason(), "Not a traverse file: " + huge.string() + " holds " +
                                     std::to_string(kLargestTraverseFile + 1) +
                                     " bytes, far more than any traverse.");

    const std::filesystem::path damaged = folder.path() / "damaged.traverse.json";
    // Valid JSON of a newer version: the decode sentence comes back with the file's path in front.
    std::ofstream(damaged) << "{\"format\": \"quelm-traverse\", \"version\": 9}";
    const Result<TraverseJob> newer = loadTraverseFile(damaged);
    EXPECT_TRUE(newer.status().is(FailureKind::Unreadable));
    EXPECT_EQ(newer.reason(), damaged.string() +
                                  ": The traverse file is of version 9, written by a newer "
                                  "Quelm; this one reads version 1.");

    // A save into a folder that does not exist fails and gives a reason.
    const Status unsaved = saveTraverseFile(folder.path() / "no-such-folder" / "a.traverse.json",
                                            startedJob(roundRequest()));
    EXPECT_FALSE(unsaved.ok());
    EXPECT_FALSE(unsaved.reason().empty());
}

} // namespace
} // namespace quelm
