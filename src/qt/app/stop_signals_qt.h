#pragma once
// SIGINT, SIGTERM and SIGHUP (a closing terminal) ask a program that runs until stopped
// to stop: the window closes, a recording is saved. A signal that was ignored when the
// program started (nohup, a background job of a script) stays ignored, so a logger started
// with nohup outlives the terminal that started it. The handler only writes a byte to a
// pipe; the stop runs later in the event loop, where it is safe. Nothing on Windows.

#include <QObject>

#include <functional>

namespace quelm {

// From now on the stop signals not ignored at start are caught and wait until someone
// takes them. Call it first thing, so a signal during start-up is not lost; later calls
// change nothing.
void catchStopSignals();

// `stop` runs in the event loop at each caught stop signal, one caught before this call
// too, for as long as `context` lives.
void onStopSignals(QObject& context, std::function<void()> stop);

} // namespace quelm
