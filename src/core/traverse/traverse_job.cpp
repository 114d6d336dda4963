/*
 * Keeps the state of a traverse as it is worked. startTraverseJob checks the uncertainty inputs
 * and the dwell, asks planTraverse for the points, and gives each point a PointRecord in the
 * plan's order. The point actions rewrite one record in place; retake, skip and hand entry first
 * move any current readings into the record's set-aside list. pointValue turns a record into the
 * value it counts with, and computeJob hands the values of all counting points, with the duct and
 * the uncertainty inputs, to computeTraverse.
 */
#include "core/traverse/traverse_job.h"

#include <array>
#include <string_view>
#include <utility>

namespace quelm {

namespace {

// Both name lookups scan this table, so a state that is missing here can be neither written nor
// read back.
constexpr std::array kStateNames{
    std::pair{PointState::Pending, "pending"},
    std::pair{PointState::Taken, "taken"},
    std::pair{PointState::Skipped, "skipped"},
    std::pair{PointState::Manual, "manual"},
};

// A point's dwell, when it has one, stays on record among the earlier ones.
void setReadingsAside(PointRecord& point) {
    if (!point.readings.empty()) {
        point.setAside.push_back(std::move(point.readings));
    }
    // A moved-from vector is valid but unspecified, so the clear leaves readings empty whichever
    // branch ran.
    point.readings.clear();
}

} // namespace

const char* pointStateName(PointState state) {
    for (const auto& [each, name] : kStateNames) {
        if (each == state) {
            return name;
        }
    }
    // Reached only for a value outside the table, which then reads as pending.
    return "pending";
}

std::optional<PointState> pointStateNamed(std::string_view name) {
    for (const auto& [state, each] : kStateNames) {
        // Only an exact, case-sensitive match gives a state.
        if (name == each) {
            return state;
        }
    }
    return std::nullopt;
}

std::optional<std::string> uncertaintyInputsProblem(const UncertaintyInputs& uncertainty,
                                                    int dwellSeconds) {
    const InstrumentAccuracy& accuracy = uncertainty.instrument;
    // Written as !(x >= 0) so that a NaN fails as well as a negative.
    if (!(accuracy.percentOfReading >= 0.0) || !(accuracy.offsetMps >= 0.0)) {
        return "The meter's accuracy must be 0 or more, in percent of reading and in m/s.";
    }
    if (!(uncertainty.methodRelative >= 0.0 && uncertainty.methodRelative < 1.0)) {
        return "The method uncertainty must be from 0 % to less than 100 %.";
    }
    if (!(uncertainty.dimensionToleranceMm >= 0.0)) {
        return "The tolerance of the inside dimensions must be 0 or more.";
    }
    // Both ends are allowed: 1 and 600 pass, while 0 and 601 fail.
    if (dwellSeconds < kShortestDwellSeconds || dwellSeconds > kLongestDwellSeconds) {
        return "The dwell must be from " + std::to_string(kShortestDwellSeconds) + " to " +
               std::to_string(kLongestDwellSeconds) + " seconds.";
    }
    return std::nullopt;
}

Result<TraverseJob> startTraverseJob(const PlanRequest& request,
                                     const UncertaintyInputs& uncertainty,
                                     const TraverseNotes& notes, int dwellSeconds) {
    // The inputs are checked before the plan is made, so their message comes first when both are
    // at fault.
    if (auto problem = uncertaintyInputsProblem(uncertainty, dwellSeconds)) {
        return Status::failure(*problem);
    }
    Result<TraversePlan> plan = planTraverse(request);
    if (!plan) {
        return plan.failure();
    }
    TraverseJob job;
    job.plan = std::move(plan.value());
    job.uncertainty = uncertainty;
    job.notes = notes;
    job.dwellSeconds = dwellSeconds;
    // Each new record is default-built, so every point starts pending with no readings.
    job.points.resize(job.plan.points.size());
    return job;
}

std::optional<std::size_t> nextPendingPoint(const TraverseJob& job, std::size_t from) {
    const std::size_t count = job.points.size();
    // For an empty job the loop never runs, so the modulo never divides by zero. Example: with 4
    // points, from 2 and only point 0 pending, it looks at 2, 3 and then 0, and returns 0; a from
    // of 5 starts at 1.
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t index = (from + step) % count;
        if (job.points[index].state == PointState::Pending) {
            return index;
        }
    }
    return std::nullopt;
}

void acceptPoint(TraverseJob& job, std::size_t index, std::vector<TraverseReading> readings) {
    // at() throws std::out_of_range for an index outside the job.
    PointRecord& point = job.points.at(index);
    point.state = PointState::Taken;
    // Readings already here are replaced rather than set aside; only retake, skip and hand entry
    // keep the earlier ones.
    point.readings = std::move(readings);
    point.skipReason.clear();
    point.manualVelocityMps.reset();
}

void retakePoint(TraverseJob& job, std::size_t index) {
    PointRecord& point = job.points.at(index);
    setReadingsAside(point);
    point.state = PointState::Pending;
    point.skipReason.clear();
    point.manualVelocityMps.reset();
}

void skipPoint(TraverseJob& job, std::size_t index, std::string reason) {
    PointRecord& point = job.points.at(index);
    setReadingsAside(point);
    point.state = PointState::Skipped;
    point.skipReason = std::move(reason);
    point.manualVelocityMps.reset();
}

void enterPointByHand(TraverseJob& job, std::size_t index, double velocityMps) {
    PointRecord& point = job.points.at(index);
    setReadingsAside(point);
    point.state = PointState::Manual;
    point.skipReason.clear();
    point.manualVelocityMps = velocityMps;
}

std::optional<PointValue> pointValue(const PointRecord& point) {
    // A manual point without a velocity falls through and, not being taken, counts with nothing.
    if (point.state == PointState::Manual && point.manualVelocityMps) {
        PointValue value;
        // Only the velocity is set; the spread, count and temperature keep PointValue's defaults.
        value.velocityMps = *point.manualVelocityMps;
        return value;
    }
    if (point.state != PointState::Taken) {
        return std::nullopt;
    }
    // A taken point with no readings gets nothing from summarizePoint and so is left out.
    const std::optional<PointSummary> summary = summarizePoint(point.readings);
    if (!summary) {
        return std::nullopt;
    }
    PointValue value;
    value.velocityMps = summary->meanVelocityMps;
    value.standardDeviationMps = summary->standardDeviationMps;
    value.count = summary->count;
    value.temperatureC = summary->meanTemperatureC;
    return value;
}

Result<TraverseResult> computeJob(const TraverseJob& job) {
    std::vector<PointValue> values;
    values.reserve(job.points.size());
    for (const PointRecord& point : job.points) {
        // Pending, skipped and empty points drop out; when no point is left, computeTraverse
        // refuses with its no-point message.
        if (std::optional<PointValue> value = pointValue(point)) {
            values.push_back(*value);
        }
    }
    return computeTraverse(job.plan.request.duct, values, job.uncertainty);
}

PointCounts countPoints(const TraverseJob& job) {
    PointCounts counts;
    for (const PointRecord& point : job.points) {
        switch (point.state) {
        case PointState::Pending:
            ++counts.pending;
            break;
        case PointState::Taken:
            ++counts.taken;
            break;
        case PointState::Skipped:
            ++counts.skipped;
            break;
        case PointState::Manual:
            ++counts.manual;
            break;
        }
    }
    return counts;
}

} // namespace quelm
