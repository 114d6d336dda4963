#pragma once
// One duct traverse as a technician works it: the plan and the figures behind its
// uncertainty, the notes that go on the report, and what became of every point.
//
// A point is pending until its dwell is accepted (taken), it is skipped with a reason, or
// its velocity is entered by hand (manual). Retaking a point sets its readings aside, kept
// with it, and makes it pending again. Only taken and manual points count in the results.

#include "core/common/status.h"
#include "core/traverse/traverse_plan.h"
#include "core/traverse/traverse_result.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelm {

enum class PointState { Pending, Taken, Skipped, Manual };

// The words the file and the command line use for a state: "pending", "taken", "skipped",
// "manual".
const char* pointStateName(PointState state);
std::optional<PointState> pointStateNamed(std::string_view name);

// What goes on the report's head.
struct TraverseNotes {
    std::string site;
    std::string system; // the system or the duct
    std::string technician;
    std::string text;
};

struct PointRecord {
    PointState state = PointState::Pending;
    // The dwell that counts (taken).
    std::vector<TraverseReading> readings;
    // Earlier dwells of a retaken point, oldest first.
    std::vector<std::vector<TraverseReading>> setAside;
    // Skipped: why.
    std::string skipReason;
    // Manual: the velocity entered, m/s.
    std::optional<double> manualVelocityMps;
};

inline constexpr int kDefaultDwellSeconds = 10;
inline constexpr int kShortestDwellSeconds = 1;
inline constexpr int kLongestDwellSeconds = 600;

struct TraverseJob {
    TraversePlan plan;
    UncertaintyInputs uncertainty;
    TraverseNotes notes;
    int dwellSeconds = kDefaultDwellSeconds;
    // One per point of the plan, in its order.
    std::vector<PointRecord> points;
};

// A fresh traverse: the plan for the request, every point pending.
Result<TraverseJob> startTraverseJob(const PlanRequest& request,
                                     const UncertaintyInputs& uncertainty,
                                     const TraverseNotes& notes,
                                     int dwellSeconds = kDefaultDwellSeconds);

// The uncertainty inputs and dwell a traverse accepts: nothing when they are sound, else
// the sentence saying which figure is not (a negative accuracy or tolerance, a method
// uncertainty of 100 % or more, a dwell outside 1 to 600 s).
std::optional<std::string> uncertaintyInputsProblem(const UncertaintyInputs& uncertainty,
                                                    int dwellSeconds);

// The first pending point at or after `from`, wrapping round; nothing when none is left.
std::optional<std::size_t> nextPendingPoint(const TraverseJob& job, std::size_t from = 0);

// The actions on point `index` (which must be a point of the job).
void acceptPoint(TraverseJob& job, std::size_t index, std::vector<TraverseReading> readings);
void retakePoint(TraverseJob& job, std::size_t index);
void skipPoint(TraverseJob& job, std::size_t index, std::string reason);
void enterPointByHand(TraverseJob& job, std::size_t index, double velocityMps);

// The value a point counts with; nothing for a pending or skipped one, or a taken one
// without readings.
std::optional<PointValue> pointValue(const PointRecord& point);
// The results over the points that count (taken and manual).
Result<TraverseResult> computeJob(const TraverseJob& job);

struct PointCounts {
    int pending = 0;
    int taken = 0;
    int skipped = 0;
    int manual = 0;
};
PointCounts countPoints(const TraverseJob& job);

} // namespace quelm
