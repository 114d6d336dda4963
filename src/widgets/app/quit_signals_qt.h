#pragma once
// SIGINT, SIGTERM and SIGHUP end the program as File > Exit does: the window runs its
// close sequence (settings written, port closed) and the program returns from main, so
// everything it owns is cleaned up. The signal only writes a byte to a pipe; the close
// runs later in the event loop, where it is safe.

namespace quelm {

class CMainFrame;

// From now on the three signals are caught and wait until a window takes them. Call it
// first thing, so a signal during start-up is not lost but handled once the window is up.
void catchQuitSignals();

// Each caught signal (also one caught before this call) closes the window without
// questions: open dialogs are dismissed first.
void closeOnQuitSignals(CMainFrame& frame);

} // namespace quelm
