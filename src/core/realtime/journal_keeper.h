#pragma once
// What a live session (session/live_session.h) keeps its recording's journal through. The
// session calls follow() after every commit of a sample and discard() once the recording
// is safe or unwanted; the keeper decides where the journal's file goes: a folder of its
// own (live_journal.h, for `quelm-cli record`), or the window's places with their
// fallbacks and the journal a restored recording came from (app/document_journal.h).

#include "core/common/status.h"
#include "core/formats/recording_journal.h"
#include "core/meter/meter_reading.h"
#include "core/realtime/live_sample_store.h"
#include "core/realtime/y_scale.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quelm {

class JournalKeeper {
public:
    virtual ~JournalKeeper() = default;

    // Brings the journal up to the store's committed samples, with the units and the Y
    // axis of the moment, and flushes them. A failure says why; the samples not written
    // are carried by the next call that succeeds.
    virtual Status follow(const LiveSampleStore& store, const DisplayUnitState& units,
                          const YScale& yScale) = 0;
    // The recording is saved or declined: its journal is removed.
    virtual Status discard() = 0;
    // Gives up the current journal to whoever saves the samples it holds, so that it goes
    // only once they are safe; the next commit starts a new one. A closed writer when there
    // is none.
    virtual JournalWriter handOver() = 0;
    // Where the journal moved since the last call, and why: one sentence each. A keeper
    // that writes in one place only never moves.
    virtual std::vector<std::string> takeMoves() { return {}; }
    // The journal being written; empty when there is none.
    virtual const std::filesystem::path& path() const = 0;

protected:
    JournalKeeper() = default;
    JournalKeeper(const JournalKeeper&) = default;
    JournalKeeper(JournalKeeper&&) = default;
    JournalKeeper& operator=(const JournalKeeper&) = default;
    JournalKeeper& operator=(JournalKeeper&&) = default;
};

} // namespace quelm
