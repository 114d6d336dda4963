/*
 * Checks, against a table of values, how many pitches each Y label is indented in the two graphs.
 * The count drops by one at each power of ten of the magnitude, and a negative value gets one
 * pitch less than a positive value of the same magnitude. Infinities and NaN are included.
 */
#include "core/realtime/graph_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace quelm {
namespace {

// Both graphs' Y-label indents side by side: they agree everywhere but at
// exactly -1000.
TEST(YLabelIndentPitches, TheTwoGraphsPartOnlyAtMinusOneThousand) {
    struct Case {
        double value;
        int livePitches;   // MinusThousandIndent::OnePitch
        int windowPitches; // MinusThousandIndent::NoPitch
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // For example, 9.99 gives 4 and 10.0 gives 3, and -0.5 gives 3. Exactly -1000 gives 1 or 0
    // depending on the mode, while -1000.5 gives 0 in both.
    const Case cases[] = {
        {0.0, 4, 4},     {9.99, 4, 4},    {10.0, 3, 3},     {99.5, 3, 3},   {100.0, 2, 2},
        {999.0, 2, 2},   {1000.0, 1, 1},  {1.5e6, 1, 1},    {-0.5, 3, 3},   {-9.99, 3, 3},
        {-10.0, 2, 2},   {-99.0, 2, 2},   {-100.0, 1, 1},   {-999.0, 1, 1}, {-999.99, 1, 1},
        {-1000.0, 1, 0}, {-1000.5, 0, 0}, {-50000.0, 0, 0}, {inf, 1, 1},    {-inf, 0, 0},
        {nan, 0, 0},
    };
    for (const Case& c : cases) {
        // The value is streamed so that a failure names the case that broke.
        EXPECT_EQ(yLabelIndentPitches(c.value, MinusThousandIndent::OnePitch), c.livePitches)
            << c.value;
        EXPECT_EQ(yLabelIndentPitches(c.value, MinusThousandIndent::NoPitch), c.windowPitches)
            << c.value;
    }
}

} // namespace
} // namespace quelm
