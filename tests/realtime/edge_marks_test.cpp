// The marks of curves that leave the plot: one per channel, edge and slot of the plot's
// width, stacked where channels share a slot.

#include "core/realtime/edge_marks.h"

#include <gtest/gtest.h>

#include <vector>

namespace quelm {
namespace {

std::vector<EdgeMark> marksOf(EdgeMarks& marks) {
    const std::span<const EdgeMark> all = marks.marks();
    return {all.begin(), all.end()};
}

TEST(EdgeMarks, OneMarkPerChannelEdgeAndSlot) {
    EdgeMarks marks;
    marks.reset(100); // slots 0..11, 12..23, ..., 96..100
    marks.note(Cfm, PlotEdge::Top, 3.0);
    marks.note(Cfm, PlotEdge::Top, 11.9); // the same slot
    marks.note(Cfm, PlotEdge::Top, 12.0); // the next one
    marks.note(AirT, PlotEdge::Bottom, 50.0);
    EXPECT_EQ(marksOf(marks), (std::vector<EdgeMark>{
                                  {Cfm, PlotEdge::Top, 6, 0},
                                  {Cfm, PlotEdge::Top, 18, 0},
                                  {AirT, PlotEdge::Bottom, 54, 0},
                              }));
}

TEST(EdgeMarks, ChannelsSharingASlotStandInAColumnFirstChannelAtTheEdge) {
    EdgeMarks marks;
    marks.reset(100);
    marks.note(Cmm, PlotEdge::Top, 30.0);
    marks.note(AirT, PlotEdge::Top, 25.0);
    marks.note(AirV, PlotEdge::Top, 35.0);
    marks.note(IrT, PlotEdge::Bottom, 30.0); // the other edge has its own column
    EXPECT_EQ(marksOf(marks), (std::vector<EdgeMark>{
                                  {AirT, PlotEdge::Top, 30, 0},
                                  {AirV, PlotEdge::Top, 30, 1},
                                  {Cmm, PlotEdge::Top, 30, 2},
                                  {IrT, PlotEdge::Bottom, 30, 0},
                              }));
}

TEST(EdgeMarks, PlacesOutsideThePlotLeaveNoMarkAndTheLastSlotKeepsItsArrowWhole) {
    EdgeMarks marks;
    marks.reset(100);
    marks.note(AirT, PlotEdge::Top, -0.5);
    marks.note(AirT, PlotEdge::Top, 100.5);
    EXPECT_TRUE(marks.marks().empty());
    marks.note(AirT, PlotEdge::Top, 100.0); // the last column, in the slot 96..100
    marks.note(IrT, PlotEdge::Top, 0.0);
    // The slot's middle would be 102; the arrow's right end stays left of column 100.
    EXPECT_EQ(marksOf(marks), (std::vector<EdgeMark>{
                                  {IrT, PlotEdge::Top, 6, 0},
                                  {AirT, PlotEdge::Top, 96, 0},
                              }));
    marks.reset(100);
    EXPECT_TRUE(marks.marks().empty()) << "a reset forgets every mark";
}

TEST(EdgeMarks, ACurveBeyondAnEdgeMarksEverySlotBetweenItsReadings) {
    EdgeMarks marks;
    marks.reset(200);
    EdgeMarkCurve curve(marks, IrT);
    // Samples 30 pixels apart, further than a slot.
    curve.next(0, PlotEdge::Top);
    curve.next(30, PlotEdge::Top); // slots 0 to 2
    curve.next(60, std::nullopt);  // back inside
    curve.next(90, PlotEdge::Top); // slot 7 alone
    curve.next(120, PlotEdge::Bottom);
    curve.next(150, std::nullopt);     // no reading breaks the run below
    curve.next(180, PlotEdge::Bottom); // slot 15 alone
    std::vector<int> top;
    std::vector<int> bottom;
    for (const EdgeMark& mark : marks.marks()) {
        (mark.edge == PlotEdge::Top ? top : bottom).push_back(mark.x / kEdgeMarkSlotWidth);
    }
    EXPECT_EQ(top, (std::vector<int>{0, 1, 2, 7}));
    EXPECT_EQ(bottom, (std::vector<int>{10, 15}));
}

TEST(EdgeMarks, ARunFromOutsideThePlotMarksUpToItsEdge) {
    EdgeMarks marks;
    marks.reset(100);
    EdgeMarkCurve curve(marks, Cfm);
    curve.next(-1.0e9, PlotEdge::Bottom);
    curve.next(20, PlotEdge::Bottom);
    curve.next(90, PlotEdge::Bottom);
    curve.next(1.0e9, PlotEdge::Bottom);
    EXPECT_EQ(marks.marks().size(), 9u) << "every slot of the plot, none beyond it";
}

TEST(EdgeMarks, TheEdgeAReadingLiesBeyond) {
    EXPECT_EQ(beyondEdge(-1, 0, 400, true), PlotEdge::Top);
    EXPECT_EQ(beyondEdge(401, 0, 400, true), PlotEdge::Bottom);
    EXPECT_EQ(beyondEdge(0, 0, 400, true), std::nullopt) << "on the top row";
    EXPECT_EQ(beyondEdge(400, 0, 400, true), std::nullopt) << "on the bottom row";
    EXPECT_EQ(beyondEdge(9000, 0, 400, false), std::nullopt) << "no reading";
}

TEST(EdgeMarks, ColumnsASlotsMarksMayTouch) {
    // From half an arrow left of the first slot to the end of the last.
    EXPECT_EQ(edgeMarkColumns(30, 30).left, 24 - kEdgeMarkHalfWidth);
    EXPECT_EQ(edgeMarkColumns(30, 30).right, 36);
    EXPECT_EQ(edgeMarkColumns(0, 59).left, -kEdgeMarkHalfWidth);
    EXPECT_EQ(edgeMarkColumns(0, 59).right, 60);
}

} // namespace
} // namespace quelm
