// The virtual meter with its probe in a simulated duct: the profile it serves, and a
// traverse worked through its frames and the program's decoder that finds the duct's true
// flow within the uncertainty it states.

#include "virtual_meter/duct_profile.h"
#include "virtual_meter/virtual_meter.h"

#include "core/meter/command_packet.h"
#include "core/meter/frame_decoder.h"
#include "core/traverse/traverse_job.h"
#include "core/traverse/traverse_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace quelm::vmeter {
namespace {

constexpr double kCentre = kDuctCentreVelocityMps;

TEST(DuctProfile, IsOneSeventhPowerFromTheCentreToTheWalls) {
    struct Case {
        ProbeSpot spot;
        double share;
    };
    // One-seventh power law: the share at a point is (1 − d)^(1/7), where d is its distance from
    // the centre as a fraction of the way to the wall. Half-way out this gives `half`, about
    // 0.906. A rectangle multiplies one such factor per axis, so (0.5, −0.5) gives half², and
    // (0.8, 0.8) gives 0.2^(1/7) twice, which is 0.2^(2/7).
    const double half = std::pow(0.5, 1.0 / 7.0);
    const Case cases[] = {
        {{ProbeDuctShape::Round, 0.0, 0.0}, 1.0},
        {{ProbeDuctShape::Round, 0.5, 0.0}, half},
        {{ProbeDuctShape::Round, 0.0, -0.5}, half},
        {{ProbeDuctShape::Round, 0.3, 0.4}, half}, // 0.5 radii off the centre, off the axes
        {{ProbeDuctShape::Round, -1.0, 0.0}, 0.0},
        {{ProbeDuctShape::Round, 0.8, 0.8}, 0.0}, // beyond the wall
        {{ProbeDuctShape::Rectangular, 0.0, 0.0}, 1.0},
        {{ProbeDuctShape::Rectangular, 0.5, 0.0}, half},
        {{ProbeDuctShape::Rectangular, 0.5, -0.5}, half * half},
        {{ProbeDuctShape::Rectangular, 0.8, 0.8}, std::pow(0.2, 2.0 / 7.0)}, // a corner's way
        {{ProbeDuctShape::Rectangular, 1.0, 0.2}, 0.0},
    };
    for (const Case& c : cases) {
        // Each case prints its coordinates when it fails, so the failing spot can be found among
        // the eleven cases.
        EXPECT_NEAR(profileShare(c.spot), c.share, 1e-12) << c.spot.x << ", " << c.spot.y;
    }
}

// The closed forms of the mean against the profile integrated over the cross-section.
TEST(DuctProfile, ItsMeanIsTheProfileIntegratedOverTheCrossSection) {
    // Midpoint rule over 200000 slices. The profile's slope is unbounded at the wall, so the sum
    // converges slowest there, which is why the comparison allows 1e-5 rather than the 1e-12 used
    // for the closed form.
    constexpr int kSteps = 200000;
    // Weighting by the ring area 2πr dr and dividing by the disc area π turns the mean over a disc
    // into this one-dimensional integral.
    double round = 0.0;  // ∫ u(r)·2r dr over 0..1
    // The rectangular profile is a product of one factor per axis, so its mean over the
    // cross-section is this one-axis mean squared.
    double across = 0.0; // ∫ u(x) dx over 0..1, squared for a rectangle
    for (int i = 0; i < kSteps; ++i) {
        const double d = (i + 0.5) / kSteps;
        round += profileShare({ProbeDuctShape::Round, d, 0.0}) * 2.0 * d / kSteps;
        across += profileShare({ProbeDuctShape::Rectangular, d, 0.0}) / kSteps;
    }
    EXPECT_NEAR(meanProfileShare(ProbeDuctShape::Round), round, 1e-5);
    EXPECT_NEAR(meanProfileShare(ProbeDuctShape::Rectangular), across * across, 1e-5);
    // ∫(1 − r)^(1/7)·2r dr over 0..1 equals 2/((8/7)(15/7)), which is 98/120, about 0.817.
    EXPECT_NEAR(meanProfileShare(ProbeDuctShape::Round), 98.0 / 120.0, 1e-12);
}

// A virtual meter spoken to once; its frames, one a second, decoded as the program decodes.
class MeterInADuct {
public:
    // The start command goes in at time zero, before any frame is asked for.
    explicit MeterInADuct(Drift drift) : meter_(VirtualMeter::kDefaultPeriodMs, 3, drift) {
        meter_.receive(startCommandPacket(), now_);
    }

    void placeProbe(std::optional<ProbeSpot> spot) { meter_.model().placeProbe(spot); }

    // Each call moves the clock on by exactly one period and sends a keep-alive byte. It then
    // takes the frame due at that moment and decodes it with the decoder state left by the call
    // before.
    MeterReading nextReading() {
        now_ += VirtualMeter::kDefaultPeriodMs;
        const std::uint8_t keepAlive[] = {kKeepAliveByte};
        meter_.receive(keepAlive, now_);
        const auto frame = meter_.frameDue(now_);
        EXPECT_TRUE(frame);
        const DecodeResult decoded =
            decodeFrame(frame.value_or(std::vector<std::uint8_t>{}), state_);
        // Decoding depends on the state from earlier frames, so it is carried from one call to the
        // next.
        state_ = decoded.state;
        EXPECT_TRUE(decoded.reading.ok()) << decoded.reading.reason();
        // A failed decode returns a default reading, so the test goes on after the expectation
        // fails.
        return decoded.reading.ok() ? decoded.reading.value() : MeterReading{};
    }

    std::int64_t nowMs() const { return now_; }

private:
    VirtualMeter meter_;
    DecoderState state_;
    std::int64_t now_ = 0;
};

TEST(SimulatedDuct, APlacedProbeReadsTheProfileInTheVelocityChannelAndItsFlows) {
    MeterInADuct meter(Drift::Steady);
    // With no probe placed, the velocity channel shows the meter's typical drift value, not the
    // duct profile.
    EXPECT_NEAR(meter.nextReading().channels[AirV], ReadingDrift::kTypical.airV, 0.005);
    meter.placeProbe(ProbeSpot{ProbeDuctShape::Round, 0.0, 0.0});
    MeterReading centre = meter.nextReading();
    EXPECT_NEAR(centre.channels[AirV], kCentre, 0.005);
    // The flow channel Cmm follows area × velocity × 60, which scales the per-second product.
    EXPECT_NEAR(centre.channels[Cmm], centre.areaM2 * kCentre * 60.0, 0.01);
    EXPECT_NEAR(centre.channels[AirT], 22.0, 0.05) << "the temperature is the meter's usual";

    meter.placeProbe(ProbeSpot{ProbeDuctShape::Rectangular, 0.5, 0.0});
    // For a rectangle, x = 0.5 and y = 0 leave the y factor at 1, so the share is one `half`.
    EXPECT_NEAR(meter.nextReading().channels[AirV], kCentre * std::pow(0.5, 1.0 / 7.0), 0.005);
    meter.placeProbe(ProbeSpot{ProbeDuctShape::Round, 0.0, 1.0});
    // A radius of exactly 1 is the wall, where the share is exactly zero, so the test compares for
    // equality.
    EXPECT_EQ(meter.nextReading().channels[AirV], 0.0f) << "at the wall";
}

// Noise small enough that a point's dwell never calls for a retake, but there.
TEST(SimulatedDuct, AWanderingMetersProfileVelocityHasALittleNoise) {
    MeterInADuct meter(Drift::Wander);
    meter.placeProbe(ProbeSpot{ProbeDuctShape::Round, 0.9, 0.0});
    // At 0.9 of the way to the wall the share is 0.1^(1/7), about 0.72 of the centre velocity.
    const double expected = kCentre * std::pow(0.1, 1.0 / 7.0);
    std::vector<TraverseReading> dwell;
    for (int i = 0; i < 200; ++i) {
        const MeterReading reading = meter.nextReading();
        EXPECT_NEAR(reading.channels[AirV], expected, 0.06 * expected);
        dwell.push_back({i, reading.channels[AirV], reading.channels[AirT]});
    }
    // Over 200 readings the mean must lie within 0.5 %. The standard deviation must lie between
    // 0.3 % and 2 %: the noise is present, yet it stays under the swing limit.
    const auto summary = summarizePoint(dwell);
    ASSERT_TRUE(summary);
    EXPECT_FALSE(summary->swingsTooMuch);
    EXPECT_NEAR(summary->meanVelocityMps, expected, 0.005 * expected);
    EXPECT_GT(summary->standardDeviationMps, 0.003 * expected);
    EXPECT_LT(summary->standardDeviationMps, 0.02 * expected);

    // Taking the probe out leaves the velocity channel to the meter's own drifting value.
    meter.placeProbe(std::nullopt);
    float last = 0.0f;
    for (int i = 0; i < 100; ++i) {
        last = meter.nextReading().channels[AirV];
    }
    EXPECT_NEAR(last, 3.0f, 1.0f) << "taken out, it wanders back to its usual readings";
}

struct TraverseCase {
    const char* what;
    PlanRequest request;
    // How close the method comes to the true flow of this profile.
    double methodError;
};

Duct roundDuct(double diameterMm) {
    Duct duct;
    duct.shape = DuctShape::Round;
    duct.diameterMm = diameterMm;
    // Both duct helpers set the same 25 mm port offset.
    duct.portOffsetMm = 25;
    return duct;
}

Duct rectangularDuct(double widthMm, double heightMm) {
    Duct duct;
    duct.shape = DuctShape::Rectangular;
    duct.widthMm = widthMm;
    duct.heightMm = heightMm;
    duct.portOffsetMm = 25;
    return duct;
}

PlanRequest requestOf(const Duct& duct, TraverseMethod method, std::optional<int> lines = {}) {
    PlanRequest request;
    request.duct = duct;
    request.method = method;
    // An empty `lines` leaves the count of lines to the method.
    request.lines = lines;
    return request;
}

TEST(SimulatedDuct, ATraverseFindsTheTrueFlowWithinItsStatedUncertainty) {
    constexpr int kReadingsPerPoint = 10;
    const TraverseCase cases[] = {
        {"round 400 mm, log-linear", requestOf(roundDuct(400), TraverseMethod::LogLinear), 0.01},
        {"round 400 mm, log-Tchebycheff on 3 diameters",
         requestOf(roundDuct(400), TraverseMethod::LogTchebycheff, 3), 0.01},
        // The wall rule moves the outer points in, to faster air.
        {"round 400 mm, equal-area", requestOf(roundDuct(400), TraverseMethod::EqualArea), 0.035},
        {"rectangular 600 x 400 mm, log-Tchebycheff",
         requestOf(rectangularDuct(600, 400), TraverseMethod::LogTchebycheff), 0.01},
        {"rectangular 600 x 400 mm, equal-area",
         requestOf(rectangularDuct(600, 400), TraverseMethod::EqualArea), 0.06},
    };
    UncertaintyInputs uncertainty;
    // The 2 mm tolerance on the duct's dimensions goes into the uncertainty that the result
    // states.
    uncertainty.dimensionToleranceMm = 2;
    for (const TraverseCase& c : cases) {
        Result<TraverseJob> started = startTraverseJob(c.request, uncertainty, TraverseNotes{});
        ASSERT_TRUE(started.ok()) << c.what << ": " << started.reason();
        TraverseJob job = std::move(started.value());
        MeterInADuct meter(Drift::Wander);
        for (std::size_t i = 0; i < job.plan.points.size(); ++i) {
            // The probe is moved to each planned point in turn, before that point's dwell is read.
            meter.placeProbe(probeSpotOf(job.plan, i));
            std::vector<TraverseReading> dwell;
            for (int n = 0; n < kReadingsPerPoint; ++n) {
                const MeterReading reading = meter.nextReading();
                dwell.push_back(
                    {meter.nowMs() / 1000, reading.channels[AirV], reading.channels[AirT]});
            }
            // Every point must be steady enough to be accepted without a retake.
            EXPECT_FALSE(summarizePoint(dwell)->swingsTooMuch) << c.what << ", point " << i;
            acceptPoint(job, i, std::move(dwell));
        }
        const Result<TraverseResult> result = computeJob(job);
        ASSERT_TRUE(result.ok()) << c.what << ": " << result.reason();
        // The plan's duct shape is mapped to the profile's shape, so the true flow below uses the
        // matching mean.
        const ProbeDuctShape shape = c.request.duct.shape == DuctShape::Round
                                         ? ProbeDuctShape::Round
                                         : ProbeDuctShape::Rectangular;
        // For example, a round 400 mm duct has an area of π·0.2², about 0.126 m². Times 0.817 and
        // the centre velocity, that gives the true flow.
        const double trueFlow =
            kCentre * meanProfileShare(shape) * ductAreaM2(c.request.duct); // m³/s
        const double error = std::abs(result->flowM3s - trueFlow);
        // The result must pass two bounds: it must lie within its own expanded uncertainty, and
        // within the method's error fraction of the true flow.
        EXPECT_LE(error, result->expandedRelative * result->flowM3s)
            << c.what << ": " << result->flowM3s << " against " << trueFlow;
        EXPECT_LE(error, c.methodError * trueFlow)
            << c.what << ": " << result->flowM3s << " against " << trueFlow;
        EXPECT_EQ(result->points, static_cast<int>(job.plan.points.size())) << c.what;
        ASSERT_TRUE(result->meanTemperatureC) << c.what;
        // The duct leaves temperature alone, so the mean stays near the meter's usual 22 °C.
        EXPECT_NEAR(*result->meanTemperatureC, 22.0, 1.0) << c.what;
    }
}

} // namespace
} // namespace quelm::vmeter
