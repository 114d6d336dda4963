/*
 * Runs a RecordingControl on Qt. It observes the control for its whole lifetime, each sample-timer
 * tick calls sampleTimerTick(), and graphPainted() restarts the timer with the period the control
 * returns while recording.
 */
#include "qt/realtime/recording_driver_qt.h"

namespace quelm {

CRecordingDriver::CRecordingDriver(RecordingControl& control, QObject* parent)
    : QObject(parent), control_(control) {
    control_.addObserver(*this);
    connect(&sampleTimer_, &QTimer::timeout, this, [this] { control_.sampleTimerTick(); });
}

CRecordingDriver::~CRecordingDriver() {
    control_.removeObserver(*this);
}

void CRecordingDriver::graphPainted() {
    const auto period = control_.graphPainted();
    if (period && control_.recording()) {
        sampleTimer_.start(*period);
    }
}

} // namespace quelm
