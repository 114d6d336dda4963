#pragma once
// Runs the recording control on Qt: owns the sample timer (the live view's
// timer 1) and turns the control's notifications into signals.

#include "core/realtime/recording_control.h"

#include <QObject>
#include <QTimer>

namespace quelm {

class CRecordingDriver : public QObject, private RecordingObserver {
    Q_OBJECT
public:
    explicit CRecordingDriver(RecordingControl& control, QObject* parent = nullptr);
    ~CRecordingDriver() override;

    // At the end of every paint of the live graph: a Run since the last paint
    // restarts the sample timer with the chosen period. The timer runs only
    // while a recording runs or waits for its first frame: its ticks commit
    // nothing otherwise, and the next Run's re-arm gives it its beat again.
    void graphPainted();

    const QTimer& sampleTimer() const { return sampleTimer_; }

signals:
    // The document asks every view to repaint (Run applied, fresh store).
    void viewsNeedUpdate();
    // A reading became a sample, and the journal has it (or said why not).
    void sampleCommitted();

private:
    void onViewsNeedUpdate() override { emit viewsNeedUpdate(); }
    void onSampleCommitted() override { emit sampleCommitted(); }
    void onRecordingEnded() override { sampleTimer_.stop(); }

    RecordingControl& control_;
    QTimer sampleTimer_;
};

} // namespace quelm
