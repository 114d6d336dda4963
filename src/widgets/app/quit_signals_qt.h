#pragma once
// The stop signals (qt/app/stop_signals_qt.h) end the program as File > Exit does: the
// window runs its close sequence (settings written, port closed) and the program returns
// from main, so everything it owns is cleaned up.

namespace quelm {

class CMainFrame;

// Each caught stop signal (also one caught before this call) closes the window without
// questions: open dialogs are dismissed first.
void closeOnQuitSignals(CMainFrame& frame);

} // namespace quelm
