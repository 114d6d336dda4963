#pragma once
// Printing the Test Report through the print dialog: the two commands that
// print the live recording or the record the "Graph" window shows.

#include "qt/report/report_print_job.h"

class QWidget;

namespace quelm {

class LiveSampleStore;
struct DisplayUnitState;
struct LoggerRecord;

// File > Print: the live recording as the live graph shows it unzoomed.
void printLiveReport(QWidget* parent, const LiveSampleStore& store, const DisplayUnitState& units,
                     const GraphChannels& channels, const YScale& scale);

// The "Graph" window's Print: the shown record with that window's channel
// choice and Y axis. A record without samples prints nothing and asks nothing.
void printLoggerReport(QWidget* parent, const LoggerRecord& record, const GraphChannels& channels,
                       const YScale& scale);

} // namespace quelm
