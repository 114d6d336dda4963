#pragma once
// Recovery at start: the recordings that interrupted journals kept (start_recovery.h) are
// offered back once the main window shows. The newest is asked about: Restore puts it in
// the live store as Stop leaves a recording; Save as file writes it, as the older ones
// are written whatever the answer, since the store holds one recording and a question
// per journal could only offer to replace the one restored. A message says where the
// files went. An unanswered question (a stop signal) leaves every journal for next time.

#include <functional>

namespace quelm {

class CMainFrame;

// `closed` tells whether the window has closed meanwhile (a stop signal while a box waits).
void offerInterruptedRecordings(CMainFrame& frame, const std::function<bool()>& closed);

} // namespace quelm
