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

TEST(EdgeMarks, ColumnsASlotsMarksMayTouch) {
    // From half an arrow left of the first slot to the end of the last.
    EXPECT_EQ(edgeMarkColumns(30, 30).left, 24 - kEdgeMarkHalfWidth);
    EXPECT_EQ(edgeMarkColumns(30, 30).right, 36);
    EXPECT_EQ(edgeMarkColumns(0, 59).left, -kEdgeMarkHalfWidth);
    EXPECT_EQ(edgeMarkColumns(0, 59).right, 60);
}

} // namespace
} // namespace quelm
