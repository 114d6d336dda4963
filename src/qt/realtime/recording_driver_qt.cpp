#include "qt/realtime/recording_driver_qt.h"

namespace quelm {

CRecordingDriver::CRecordingDriver(RecordingControl& control, QObject* parent)
    : QObject(parent), control_(control) {
    control_.setObserver(this);
    connect(&sampleTimer_, &QTimer::timeout, this, [this] { control_.sampleTimerTick(); });
}

CRecordingDriver::~CRecordingDriver() {
    control_.setObserver(nullptr);
}

void CRecordingDriver::startSampleTimer() {
    restart(control_.store().samplePeriodMs);
}

void CRecordingDriver::afterPaint() {
    if (const auto period = control_.takeTimerRearm()) {
        restart(*period);
    }
}

void CRecordingDriver::restart(int periodMs) {
    if (periodMs > 0) {
        sampleTimer_.start(periodMs);
    }
}

} // namespace quelm
