#pragma once
// Printing the Test Report through the print dialog: the command that prints
// the live recording and the one that prints the record the "Graph" window shows.

#include "qt/report/report_print_job.h"

class QWidget;

namespace quelm {

// File > Print (the live recording) and the "Graph" window's Print (its shown
// record): the recording as its graph shows it unzoomed, with that graph's
// channel choice. A recording without samples prints nothing and asks nothing.
void printReport(QWidget* parent, const Recording& recording, const GraphChannels& channels);

} // namespace quelm
