/*
 * Wires the applier's frames to the recording control and the alarms. It also observes the
 * recording control, so each commit is journaled and its news stored in journalNews_, which
 * sampleTick hands back. The save paths let the journal go only after a successful save; a failed
 * one reports where the journal keeps the recording.
 */
#include "core/session/live_session.h"

namespace quelm {

LiveSession::LiveSession(AlarmMonitor::LimitSource limits, JournalKeeper* journal, YScale yScale)
    : alarms_(std::move(limits)), yScale_(yScale), journal_(journal) {
    // The recording and the alarms get frames from the start, before the owner adds any panels.
    showReadingsOn(nullptr, nullptr);
    // Added in the constructor and removed in the destructor, so the control never calls a
    // destroyed session.
    recording_.addObserver(*this);
}

LiveSession::~LiveSession() {
    recording_.removeObserver(*this);
}

void LiveSession::showReadingsOn(MeterDisplaySink* display, BatterySink* battery) {
    reading_.setSinks(
        {.recording = &recording_, .display = display, .alarms = &alarms_, .battery = battery});
}

void LiveSession::onSampleCommitted() {
    if (!journal_) {
        return;
    }
    const bool wasFailing = !journalNews_.status;
    journalNews_.status = journal_->follow(store_, recordingUnits(), yScale_);
    // True only on a change from success to failure: fail, fail gives true, then false.
    journalNews_.startedFailing = !journalNews_.status && !wasFailing;
    journalNews_.moves = journal_->takeMoves();
}

SampleTick LiveSession::sampleTick() {
    if (!recording_.sampleTimerTick()) {
        return {};
    }
    // journalNews_ was just set by onSampleCommitted, during the commit this tick made.
    return {.committed = true, .journal = journalNews_};
}

ReleaseOutcome
LiveSession::saveAndRelease(const std::function<SavedRecordingFile(const Recording&)>& save) {
    ReleaseOutcome outcome;
    outcome.saved = save(snapshot());
    if (outcome.saved.status) {
        outcome.journalRemoved = discardJournal();
    } else if (journal_) {
        // A failed save keeps the journal and reports its path for recovery.
        outcome.keptIn = journal_->path();
    }
    return outcome;
}

RecordingRelease LiveSession::handOver() {
    // Without a journal, an empty writer is handed over.
    return RecordingRelease(snapshot(), journal_ ? journal_->handOver() : JournalWriter{});
}

Status LiveSession::discardJournal() {
    if (!journal_) {
        return Status::success();
    }
    return journal_->discard();
}

const DisplayUnitState& LiveSession::recordingUnits() const {
    return store_.recordingUnits(reading_.state().units);
}

Status LiveSession::run(RunPrompts& prompts) {
    if (!recording_.run(prompts)) {
        // When run reports nothing declined, the journal stays.
        return Status::success();
    }
    return discardJournal();
}

Recording LiveSession::snapshot() const {
    return store_.snapshot(recordingUnits(), yScale_);
}

bool LiveSession::restore(const Recording& recording) {
    if (!recording_.restore(recording)) {
        return false;
    }
    // The live graph draws only the axes of its dialog's lists.
    if (const auto scale = yScaleOfValues(recording.yAxis.yGain, recording.yAxis.yOffset)) {
        yScale_ = *scale;
    }
    return true;
}

} // namespace quelm
